/*
 * Copies text byte by byte and escapes what could upset a diagnostic line; withoutControlBytes
 * lets bytes from 0x80 up through, which keeps UTF-8 whole.
 */
#include "runtime/printable.h"

#include <cstdio>

namespace rt {

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, byte 0xE9 would otherwise be negative and print as more than two
    // digits.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      // An escape such as \x0A takes four characters and a terminator.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}

std::string withoutControlBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string quotedText(std::string_view text) {
  return "\"" + printable(text) + "\"";
}

}  // namespace rt
