/*
 * Settles which shipped language to play in, then loads its texts. chooseLanguage yields a code
 * and openLanguage turns it into a Language, each falling back to English.
 */
#include "app/language.h"

#include "app/language_data.h"
#include "runtime/diag.h"
#include "runtime/language.h"

namespace kestrand {

std::vector<std::string> shippedLanguages() {
  std::vector<std::string> codes{kSourceLanguage};
  for (const LanguageData& language : builtInLanguages()) codes.emplace_back(language.code);
  return codes;
}

std::string chooseLanguage(const std::optional<std::string>& asked,
                           const std::vector<std::string>& localeWishes) {
  const std::vector<std::string> shipped = shippedLanguages();
  if (asked) {
    // An empty result is read as no match; the locale's wishes are not tried then.
    std::string code = rt::pickLanguage({*asked}, shipped, "");
    if (!code.empty()) return code;
    rt::diag("no language \"" + *asked + "\"; playing in English");
    return kSourceLanguage;
  }
  return rt::pickLanguage(localeWishes, shipped, kSourceLanguage);
}

Language openLanguage(const std::string& code) {
  Language language;
  for (const LanguageData& data : builtInLanguages()) {
    // A code without an entry, as English may be, leaves the default Language to be returned.
    if (data.code != code) continue;
    std::string error;
    auto words = rt::Catalogue::parsePo(data.catalogue, error);
    if (!words) {
      rt::diag("the catalogue of \"" + code + "\" is unreadable (" + error +
               "); playing in English");
      return language;
    }
    // Filled only once the catalogue has parsed, so a failure above returns plain English.
    language.code = code;
    language.words = std::move(*words);
    language.bankJson = std::string(data.bank);
  }
  return language;
}

}  // namespace kestrand
