// The share links: every byte outside RFC 3986's unreserved set is written %XX (uppercase), and
// decoding gives back exactly what was encoded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/url_encoding.h"
#include "tools/fuzz/fuzz_check.h"

namespace {

bool unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lowercase or anything else breaks the form
}

// Decodes a strictly encoded text, checking its form as it goes.
std::string decoded(std::string_view encoded) {
  std::string out;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      FUZZ_CHECK(unreserved(encoded[i]));
      out += encoded[i];
      continue;
    }
    FUZZ_CHECK(i + 2 < encoded.size());
    const int high = hexValue(encoded[i + 1]), low = hexValue(encoded[i + 2]);
    FUZZ_CHECK(high >= 0 && low >= 0);
    const char byte = static_cast<char>(high * 16 + low);
    FUZZ_CHECK(!unreserved(byte));  // an unreserved byte is never encoded
    out += byte;
    i += 2;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first NUL, if any, splits the subject from the body.
  const std::size_t split = input.find('\0');
  const std::string_view subject = input.substr(0, split);
  const std::string_view body = split == input.npos ? std::string_view() : input.substr(split + 1);

  FUZZ_CHECK(decoded(rt::percentEncode(input)) == input);

  const std::string mail = rt::mailtoUrl(subject, body);
  constexpr std::string_view kMailto = "mailto:?subject=";
  FUZZ_CHECK(mail.starts_with(kMailto));
  const std::size_t amp = mail.find('&');
  FUZZ_CHECK(amp != std::string::npos && mail.compare(amp, 6, "&body=") == 0);
  FUZZ_CHECK(mail.find('&', amp + 1) == std::string::npos);
  FUZZ_CHECK(decoded(std::string_view(mail).substr(kMailto.size(), amp - kMailto.size())) ==
             subject);
  FUZZ_CHECK(decoded(std::string_view(mail).substr(amp + 6)) == body);

  const std::string sms = rt::smsUrl(body);
  FUZZ_CHECK(sms.starts_with("sms:?body="));
  FUZZ_CHECK(decoded(std::string_view(sms).substr(10)) == body);
  return 0;
}
