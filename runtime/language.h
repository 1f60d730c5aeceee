// Which language to speak: the player's wishes, best first, against the languages there are.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The locale's wishes as gettext reads them: LANGUAGE (a colon-separated list) unless the
// locale is C or POSIX, then the first set of LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> localeWishes(const std::function<const char*(const char*)>& getenv);

// The language part of a locale name or language tag, lower-cased: "de_AT.UTF-8@euro" and
// "de-AT" give "de"; "C" and "POSIX" give "".
std::string languageOf(std::string_view wish);

// The first wish whose language `available` holds, else `fallback`.
std::string pickLanguage(const std::vector<std::string>& wishes,
                         const std::vector<std::string>& available, const std::string& fallback);

}  // namespace rt
