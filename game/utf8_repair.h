// Strict UTF-8 decoding, and the repair that lets the bank's checks name the field holding a
// byte that breaks it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrand {

// Strict UTF-8: no overlong forms, surrogates or values past U+10FFFF. Returns nullopt for a byte
// that cannot start or continue a sequence, having stepped over that one byte.
std::optional<char32_t> nextCodePoint(std::string_view s, std::size_t& i);

// NOTE: the JSON parser stops at the first byte that breaks UTF-8, which would hide the entry
// that holds it. Each such byte is swapped for a noncharacter (U+FDD0..U+FDEF) that the input
// does not contain, so the text checks can name the field; parse errors are mapped back to
// offsets in the original.
struct RepairedText {
  std::string text;
  char32_t mark = 0;                  // 0: the input was valid UTF-8 and is used as it is
  std::vector<std::size_t> badBytes;  // offsets in the input
  // An offset in `text` as an offset in the input; a mark maps to its bad byte.
  std::size_t originalOffset(std::size_t offset) const;
};

// nullopt when the input holds every mark already, so none is free to stand for its bad bytes.
std::optional<RepairedText> repairUtf8(std::string_view input);
// The offset of the first byte that breaks UTF-8 (the input's size when there is none).
std::size_t firstBadByte(std::string_view input);

}  // namespace kestrand
