// The player's language: chosen from the command line or the locale, opened with its catalogue
// and its question bank. English, the source, needs neither.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/catalogue.h"

namespace kestrand {

inline constexpr const char* kSourceLanguage = "en";

struct Language {
  std::string code = kSourceLanguage;
  rt::Catalogue words;   // empty for English
  std::string bankJson;  // empty: the English bank
};

// The languages there are, English first.
std::vector<std::string> shippedLanguages();

// `asked` (the --lang value) when given, else the locale's wish; English when neither is
// shipped. An asked language that is not there is named on stderr.
std::string chooseLanguage(const std::optional<std::string>& asked,
                           const std::vector<std::string>& localeWishes);

// The language's catalogue and bank; English, said on stderr, if its catalogue is unreadable.
Language openLanguage(const std::string& code);

}  // namespace kestrand
