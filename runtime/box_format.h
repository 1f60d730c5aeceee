// The contents of a box file: exactly {"<key>":n} and a newline, n a whole number from 0 to
// 2^31-1. Reading is strict about what it holds (one key, the box's own) but not about spacing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::box_format {

inline constexpr std::int64_t kMinValue = 0;
inline constexpr std::int64_t kMaxValue = 2147483647;

struct Reading {
  std::optional<std::int64_t> value;
  std::string fault;  // why there is no value, as "is empty", "holds ..."; empty with a value
};

// Never throws; anything but a box holding `key` alone with a value in range is a fault.
Reading parse(std::string_view text, std::string_view key);

// `value` must be within kMinValue..kMaxValue.
std::string format(std::string_view key, std::int64_t value);

}  // namespace rt::box_format
