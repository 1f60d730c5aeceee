/*
 * Converts between a box's text and its value, a JSON object with one key and one whole number.
 * parse tests the text in stages, from blank input through syntax, shape and key to the value, and
 * stops at the first failure with a phrase saying why. format writes the same shape on one line.
 */
#include "runtime/box_format.h"

#include <nlohmann/json.hpp>

#include "runtime/printable.h"

namespace rt::box_format {
namespace {

using nlohmann::json;

// Why a stored value cannot be read back, or empty when it is a whole number in range.
std::string valueFault(const json& value) {
  // Unsigned comes first because the library also counts unsigned numbers as integers, and a huge
  // one read as signed would turn negative.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxValue)) {
      return "holds " + value.dump() + ", above " + std::to_string(kMaxValue);
    }
    return {};
  }
  if (value.is_number_integer()) {
    // "-0" is read as a signed zero, which is still zero.
    return value.get<std::int64_t>() < 0 ? "holds " + value.dump() + ", below 0" : std::string();
  }
  if (value.is_number_float()) return "holds " + value.dump() + ", not a whole number";
  return std::string("holds a ") + value.type_name() + ", not a whole number";
}

}  // namespace

Reading parse(std::string_view text, std::string_view key) {
  if (text.find_first_not_of(" \t\r\n") == text.npos) return {std::nullopt, "is empty"};
  // A repeated key would otherwise be kept silently as its last value.
  int topKeys = 0;
  // Counted during parsing because the finished object has already merged repeats: {"a":1,"a":2}
  // counts 2 here but ends up with one member. Keys of nested objects sit deeper and are not
  // counted.
  const json::parser_callback_t countKeys = [&topKeys](int depth, json::parse_event_t event,
                                                       json&) {
    if (event == json::parse_event_t::key && depth == 1) ++topKeys;
    return true;
  };
  json doc;
  try {
    doc = json::parse(text, countKeys);
  } catch (const json::parse_error& e) {
    // Running out of input is reported one past the end, so a text of 5 bytes that stops too soon
    // gives byte 6.
    if (e.byte > text.size()) return {std::nullopt, "is truncated"};
    return {std::nullopt, "is not valid JSON (byte " + std::to_string(e.byte) + ")"};
  } catch (const json::out_of_range&) {
    return {std::nullopt, "holds a number too large to read"};
  } catch (const json::exception& e) {
    return {std::nullopt, std::string("cannot be read as JSON: ") + e.what()};
  }
  if (!doc.is_object()) {
    return {std::nullopt, std::string("holds a ") + doc.type_name() + ", not an object"};
  }
  if (topKeys == 0) return {std::nullopt, "has no key " + quotedText(key)};
  if (topKeys > 1) {
    return {std::nullopt, "holds " + std::to_string(topKeys) + " keys, where only " +
                              quotedText(key) + " belongs"};
  }
  // The count is exactly 1 by now, so the object has a first member to read.
  const auto only = doc.cbegin();
  const std::string& found = only.key();
  const json& value = only.value();
  if (found != key)
    return {std::nullopt, "holds the key " + quotedText(found) + ", not " + quotedText(key)};
  if (std::string fault = valueFault(value); !fault.empty()) {
    return {std::nullopt, "key " + quotedText(key) + " " + fault};
  }
  // valueFault has already ruled out fractions, negatives and anything above kMaxValue, so this
  // conversion loses nothing.
  return {value.get<std::int64_t>(), {}};
}

std::string format(std::string_view key, std::int64_t value) {
  // With the replace handler, a key holding broken UTF-8 is written with replacement characters;
  // the default handler would throw.
  return "{" + json(key).dump(-1, ' ', false, json::error_handler_t::replace) + ":" +
         std::to_string(value) + "}\n";
}

}  // namespace rt::box_format
