/*
 * Walks the input one code point at a time and swaps each byte that breaks UTF-8 for a three-byte
 * mark the input does not contain. The scanning loops rely on nextCodePoint moving forward on
 * every call, even on failure. The offsets repairUtf8 records are what originalOffset later uses
 * to undo the growth in length.
 */
#include "game/utf8_repair.h"

namespace kestrand {

namespace {

// U+FDD0 becomes EF B7 90 and U+FDEF becomes EF B7 AF, so only the last byte varies between marks.
std::string encodeMark(char32_t mark) {
  return {'\xef', '\xb7', static_cast<char>(0x80 | (mark & 0x3f))};
}

}  // namespace

std::optional<char32_t> nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t value = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    value = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    value = lead & 0x0f;
    // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would be a
    // surrogate.
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    ++i;
    return std::nullopt;
  }
  if (i + length > s.size()) {
    ++i;
    return std::nullopt;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) {
      // Only the lead is stepped over, so in E2 41 42 the 41 is still read as a character of its
      // own.
      ++i;
      return std::nullopt;
    }
    value = (value << 6) | (next & 0x3f);
  }
  i += length;
  return value;
}

std::size_t RepairedText::originalOffset(std::size_t offset) const {
  constexpr std::size_t kGrowth = 2;  // a 3-byte mark stands for 1 byte
  std::size_t shift = 0;
  // With bad bytes at 2 and 5 the marks start at 2 and 7, so offset 8 gives 5 and offset 10 gives
  // 6.
  for (std::size_t bad : badBytes) {
    const std::size_t start = bad + shift;
    if (offset < start) break;
    if (offset < start + 3) return bad;
    shift += kGrowth;
  }
  return offset - shift;
}

std::optional<RepairedText> repairUtf8(std::string_view input) {
  RepairedText repaired;
  for (std::size_t i = 0; i < input.size();) {
    const std::size_t at = i;
    if (!nextCodePoint(input, i)) repaired.badBytes.push_back(at);
  }
  if (repaired.badBytes.empty()) return repaired;
  for (char32_t mark = U'\uFDD0'; mark <= U'\uFDEF'; ++mark) {
    if (input.find(encodeMark(mark)) == std::string_view::npos) {
      repaired.mark = mark;
      break;
    }
  }
  if (repaired.mark == 0) return std::nullopt;
  const std::string markBytes = encodeMark(repaired.mark);
  std::size_t from = 0;
  for (std::size_t bad : repaired.badBytes) {
    repaired.text.append(input.substr(from, bad - from));
    repaired.text += markBytes;
    from = bad + 1;
  }
  repaired.text.append(input.substr(from));
  return repaired;
}

std::size_t firstBadByte(std::string_view input) {
  for (std::size_t i = 0; i < input.size();) {
    const std::size_t at = i;
    if (!nextCodePoint(input, i)) return at;
  }
  return input.size();
}

}  // namespace kestrand
