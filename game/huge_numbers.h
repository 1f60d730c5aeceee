// Numbers too large for a double, which the JSON parser refuses outright (stopping at the first
// one, with no word of where in the bank it stood).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrand {

// What each such number is read as instead: finite, and out of every range a bank allows.
inline constexpr double kHugeNumber = 1e308;

// A copy of `json` with every number token past a double's range replaced by kHugeNumber (or
// its negative) and padded with spaces to the same length, so byte offsets stay true; nullopt
// when there is none.
std::optional<std::string> tameHugeNumbers(std::string_view json);

}  // namespace kestrand
