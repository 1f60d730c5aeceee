/*
 * Turns environment variables into an ordered list of wishes and matches their language parts
 * against what is available. Wishes stay as written until pickLanguage passes each through
 * languageOf, so region and encoding play no part in the match.
 */
#include "runtime/language.h"

#include <algorithm>
#include <cctype>

namespace rt {

std::string languageOf(std::string_view wish) {
  std::string out;
  for (const char c : wish) {
    // The cast matters: isalpha is undefined for a negative char, which a UTF-8 byte can be.
    if (std::isalpha(static_cast<unsigned char>(c)) == 0) break;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "C.UTF-8" also ends up here, as the loop stopped at the dot.
  if (out == "c" || out == "posix") return {};
  return out;
}

std::vector<std::string> localeWishes(const std::function<const char*(const char*)>& getenv) {
  const auto value = [&](const char* name) {
    const char* v = getenv(name);
    return std::string(v == nullptr ? "" : v);
  };
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = value(name);
    // A variable set to nothing counts as unset, so the next one is tried.
    if (!locale.empty()) break;
  }
  std::vector<std::string> wishes;
  // NOTE: as gettext does, LANGUAGE counts only under a real locale: in C it would be ignored.
  if (!languageOf(locale).empty()) {
    const std::string list = value("LANGUAGE");
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      // Empty entries are skipped: "de::en" gives "de" and "en".
      if (end > start) wishes.push_back(list.substr(start, end - start));
      start = end + 1;
    }
    wishes.push_back(locale);
  }
  return wishes;
}

std::string pickLanguage(const std::vector<std::string>& wishes,
                         const std::vector<std::string>& available, const std::string& fallback) {
  for (const std::string& wish : wishes) {
    std::string language = languageOf(wish);
    if (std::find(available.begin(), available.end(), language) != available.end()) {
      return language;
    }
  }
  return fallback;
}

}  // namespace rt
