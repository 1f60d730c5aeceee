// Percent-encoding and the share links built from it.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Every byte outside RFC 3986's unreserved set (ALPHA DIGIT - . _ ~) as %XX, uppercase hex.
std::string percentEncode(std::string_view text);
// "mailto:?subject=<enc>&body=<enc>": no recipient (RFC 6068).
std::string mailtoUrl(std::string_view subject, std::string_view body);
// "sms:?body=<enc>": no recipient, which phones accept though RFC 5724 asks for one.
std::string smsUrl(std::string_view body);

}  // namespace rt
