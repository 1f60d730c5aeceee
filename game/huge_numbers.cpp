#include "game/huge_numbers.h"

#include <cmath>
#include <cstdlib>

namespace kestrand {
namespace {

bool isNumberByte(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Only a token the parser would take for a number counts; anything else it reports itself.
bool overflows(std::string_view token) {
  const std::string copy(token);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isinf(value);
}

}  // namespace

std::optional<std::string> tameHugeNumbers(std::string_view json) {
  std::optional<std::string> out;
  bool inString = false;
  for (std::size_t i = 0; i < json.size();) {
    const char c = json[i];
    if (inString) {
      if (c == '\\') {
        i += 2;
        continue;
      }
      if (c == '"') inString = false;
      ++i;
      continue;
    }
    if (c == '"') {
      inString = true;
      ++i;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < json.size() && isNumberByte(json[end])) ++end;
    const std::string_view token = json.substr(i, end - i);
    // The shortest overflowing tokens ("2e308", "-2e308") are as long as their replacements.
    const std::string_view mark = c == '-' ? "-1e308" : "1e308";
    if (token.size() >= mark.size() && overflows(token)) {
      if (!out) out.emplace(json);
      out->replace(i, token.size(),
                   std::string(mark) + std::string(token.size() - mark.size(), ' '));
    }
    i = end;
  }
  return out;
}

}  // namespace kestrand
