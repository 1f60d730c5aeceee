/*
 * Encodes text byte by byte and places the result in mailto and sms links.
 */
#include "runtime/url_encoding.h"

namespace rt {
namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // Unsigned, so bytes from 0x80 up index kHex correctly: 0xC3 becomes %C3.
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string mailtoUrl(std::string_view subject, std::string_view body) {
  // An & inside the subject becomes %26 and so cannot start a new field.
  return "mailto:?subject=" + percentEncode(subject) + "&body=" + percentEncode(body);
}

std::string smsUrl(std::string_view body) {
  return "sms:?body=" + percentEncode(body);
}

}  // namespace rt
