#include "game/bank_language.h"

#include <array>

namespace kestrand {

namespace {

bool ascii(char32_t c) {
  return c >= 0x20 && c < 0x7f;
}

bool english(char32_t c) {
  return ascii(c) || c == U'\u2019';
}

// What the marker hand (Comic Neue) shows of Latin beyond ASCII: Latin-1, the French
// ligatures, dashes, quotes and the ellipsis.
bool latin(char32_t c) {
  return ascii(c) || (c >= 0xa0 && c <= 0xff) || c == U'\u0152' || c == U'\u0153' ||
         c == U'\u2013' || c == U'\u2014' || (c >= U'\u2018' && c <= U'\u201a') ||
         (c >= U'\u201c' && c <= U'\u201e') || c == U'\u2026';
}

// Russian drawn by the Cyrillic fallback (DejaVu), Latin names kept as the canon gives them.
bool cyrillic(char32_t c) {
  return latin(c) || (c >= U'\u0400' && c <= U'\u045f') || c == U'\u2116';
}

// NOTE: translations run longer than English; their texts are fitted to their boxes, so the
// limits only keep out what no box could hold.
constexpr std::array<BankLanguage, 4> kLanguages = {{
    {"en", english, "ASCII and U+2019", 100, true},
    {"de", latin, "ASCII, Latin-1, U+0152, U+0153 and the typographic quotes and dashes", 160,
     false},
    {"fr", latin, "ASCII, Latin-1, U+0152, U+0153 and the typographic quotes and dashes", 160,
     false},
    {"ru", cyrillic,
     "ASCII, Latin-1, U+0152, U+0153, the typographic quotes and dashes, Cyrillic and U+2116", 160,
     false},
}};

}  // namespace

const BankLanguage& englishBank() {
  return kLanguages[0];
}

const BankLanguage* bankLanguage(std::string_view code) {
  for (const BankLanguage& language : kLanguages) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

}  // namespace kestrand
