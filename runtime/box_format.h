// The contents of a box file: an object of whole numbers from 0 to 2^31-1 and a newline, one
// key for a counter ({"<key>":n}) or a few named fields for a record ({"a":n,"b":m}). Reading is
// strict about what it keeps (the box's own keys, valid values) but not about spacing; what else
// it holds is dropped and said.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::box_format {

inline constexpr std::int64_t kMinValue = 0;
inline constexpr std::int64_t kMaxValue = 2147483647;

struct Reading {
  std::optional<std::int64_t> value;
  std::string fault;    // why there is no value, as "is empty", "holds ..."; empty with a value
  std::string dropped;  // with a value: what else the file held and is not kept, or empty
};

struct Fields {
  std::map<std::string, std::int64_t, std::less<>> values;  // only the fields asked for
  std::string fault;    // why nothing is kept; empty when at least one field is
  std::string dropped;  // beside kept fields: the keys and values not kept, or empty
};

// Never throws. A fault unless the text is an object holding `key` with a value in range;
// other keys beside it are dropped (and said in `dropped`), a repeated key keeps its last value.
Reading parse(std::string_view text, std::string_view key);
// The same for a record: each of `fields` found with a valid value is kept.
Fields parseFields(std::string_view text, const std::vector<std::string>& fields);

// `value` must be within kMinValue..kMaxValue.
std::string format(std::string_view key, std::int64_t value);
// In the order of `order`; fields absent from `values` are left out.
std::string formatFields(const std::vector<std::string>& order,
                         const std::map<std::string, std::int64_t, std::less<>>& values);

}  // namespace rt::box_format
