// A message catalogue in the gettext format, read from a .po file's text: the source text of
// each message and its translation. The empty catalogue is the source language itself.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Marks a source text for extraction where it is stated; it is translated where it is shown.
constexpr std::string_view N_(std::string_view text) {
  return text;
}

class Catalogue {
 public:
  Catalogue() = default;

  // Parses a .po file (UTF-8). On a fault returns nullopt and says where in `error`. Fuzzy and
  // untranslated entries are left out, so their source text shows.
  static std::optional<Catalogue> parsePo(std::string_view po, std::string& error);

  // The translation of `source`, or `source` itself when there is none.
  std::string_view operator()(std::string_view source) const;

  // The header's Language field ("" for the source language).
  const std::string& language() const { return language_; }
  // Source text -> translation, of every translated message.
  const std::map<std::string, std::string, std::less<>>& messages() const { return messages_; }
  std::size_t size() const { return messages_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> messages_;
  std::string language_;
};

// `format` with its first "%d" replaced by `number` (a translated format keeps the number where
// its language wants it).
std::string withNumber(std::string_view format, long long number);

}  // namespace rt
