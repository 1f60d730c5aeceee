/*
 * Turns the text of a box file into whole numbers and back. read() parses the JSON and counts the
 * top-level keys; parseFields() then sorts those keys into kept values, bad values and foreign
 * keys. It reports a fault when nothing could be kept, and otherwise lists the rest as dropped.
 * parse() and format() are the one-key forms of parseFields() and formatFields().
 */
#include "runtime/box_format.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "runtime/printable.h"

namespace rt::box_format {
namespace {

using nlohmann::json;

// Why a stored value cannot be read back, or empty when it is a whole number in range.
std::string valueFault(const json& value) {
  // Unsigned goes first because the library's is_number_integer() is true for unsigned values too,
  // and a huge one read as int64_t could turn negative. 2147483648 is refused here as above
  // 2147483647.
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
  // The parser makes a float of any number written with a point or an exponent, so 5.0 and 1e3 are
  // refused although their values are whole.
  if (value.is_number_float()) return "holds " + value.dump() + ", not a whole number";
  return std::string("holds a ") + value.type_name() + ", not a whole number";
}

std::string quotedKeys(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& key : keys) out += (out.empty() ? "" : ", ") + quotedText(key);
  return out;
}

// An empty note adds nothing, not even a separator, so callers may pass one unchecked.
void addNote(std::string& notes, const std::string& note) {
  if (note.empty()) return;
  notes += (notes.empty() ? "" : "; ") + note;
}

// NOLINTNEXTLINE(bugprone-exception-escape): its implicit move throws only as std::map's may
struct Document {
  json value;
  std::map<std::string, int, std::less<>> keyCounts;  // top-level keys as written, repeats too
  // Kept beside the map, which sorts its keys, so that messages name keys in the order of the
  // file.
  std::vector<std::string> keyOrder;                  // first appearances
  std::string fault;
};

Document read(std::string_view text) {
  Document doc;
  if (text.find_first_not_of(" \t\r\n") == text.npos) {
    doc.fault = "is empty";
    return doc;
  }
  // NOTE: the parser takes a NUL for the end of its input, so bytes after one would pass unseen.
  if (const std::size_t nul = text.find('\0'); nul != text.npos) {
    // Counted from 1, as the parser counts its error bytes: a NUL straight after "{}" is at byte
    // 3.
    doc.fault = "holds a NUL byte at byte " + std::to_string(nul + 1);
    return doc;
  }
  // A parsed object keeps one value per key, so repeats can only be seen while parsing. Keys of
  // the outermost object arrive at depth 1; those of nested objects come deeper and are not
  // counted.
  const json::parser_callback_t countKeys = [&doc](int depth, json::parse_event_t event,
                                                   json& parsed) {
    if (event == json::parse_event_t::key && depth == 1) {
      const std::string key = parsed.get<std::string>();
      if (doc.keyCounts[key]++ == 0) doc.keyOrder.push_back(key);
    }
    return true;
  };
  try {
    doc.value = json::parse(text, countKeys);
  } catch (const json::parse_error& e) {
    // An error past the last byte means the parser wanted more input: {"a":1 has 6 bytes and fails
    // at byte 7, so it is called truncated.
    doc.fault = e.byte > text.size() ? "is truncated"
                                     : "is not valid JSON (byte " + std::to_string(e.byte) + ")";
  } catch (const json::out_of_range&) {
    // A number such as 1e400, beyond a double's range, raises this instead of a parse error.
    doc.fault = "holds a number too large to read";
  } catch (const json::exception& e) {
    doc.fault = std::string("cannot be read as JSON: ") + e.what();
  }
  if (doc.fault.empty() && !doc.value.is_object()) {
    doc.fault = std::string("holds a ") + doc.value.type_name() + ", not an object";
  }
  return doc;
}

}  // namespace

Fields parseFields(std::string_view text, const std::vector<std::string>& fields) {
  Fields result;
  Document doc = read(text);
  if (!doc.fault.empty()) {
    result.fault = std::move(doc.fault);
    return result;
  }
  std::vector<std::string> foreign;
  std::string badValues;
  for (const std::string& key : doc.keyOrder) {
    if (std::find(fields.begin(), fields.end(), key) == fields.end()) {
      foreign.push_back(key);
      continue;
    }
    const json& value = doc.value.at(key);  // a repeated key holds its last value
    if (std::string fault = valueFault(value); !fault.empty()) {
      // One bad value does not spoil the record. With fields a and b, {"a":5,"b":-1} keeps a = 5
      // and mentions b in `dropped`; if a were bad too, both notes would become the fault.
      addNote(badValues, "key " + quotedText(key) + " " + fault);
      continue;
    }
    result.values.emplace(key, value.get<std::int64_t>());
    // For {"a":1,"a":2} the count is 2 and the value kept is 2.
    if (const int times = doc.keyCounts[key]; times > 1) {
      addNote(result.dropped, "key " + quotedText(key) + " is given " + std::to_string(times) +
                                  " times; the last is kept");
    }
  }
  if (result.values.empty()) {
    // A bad value under one of the box's own keys explains more than a foreign key, so it is
    // reported first and foreign keys then go unmentioned.
    if (!badValues.empty()) {
      result.fault = badValues;
    } else if (doc.keyOrder.empty()) {
      result.fault =
          (fields.size() == 1 ? "has no key " : "has none of the keys ") + quotedKeys(fields);
    } else if (fields.size() == 1 && foreign.size() == 1) {
      result.fault = "holds the key " + quotedText(foreign[0]) + ", not " + quotedText(fields[0]);
    } else {
      result.fault = (fields.size() == 1 ? "has no key " : "has none of the keys ") +
                     quotedKeys(fields) + " (it holds " + quotedKeys(foreign) + ")";
    }
    result.dropped.clear();
    return result;
  }
  addNote(result.dropped, badValues);
  if (!foreign.empty()) {
    addNote(result.dropped, std::string(foreign.size() == 1 ? "the key " : "the keys ") +
                                quotedKeys(foreign) + " also, which " +
                                (foreign.size() == 1 ? "does" : "do") + " not belong");
  }
  return result;
}

// A counter is read as a record with one field, so both follow the same rules.
Reading parse(std::string_view text, std::string_view key) {
  Fields fields = parseFields(text, {std::string(key)});
  Reading reading;
  if (const auto it = fields.values.find(key); it != fields.values.end())
    reading.value = it->second;
  reading.fault = std::move(fields.fault);
  reading.dropped = std::move(fields.dropped);
  return reading;
}

std::string format(std::string_view key, std::int64_t value) {
  return formatFields({std::string(key)}, {{std::string(key), value}});
}

// The values are written as they come, with no range check; one outside the limits would be
// refused by parseFields() on the next read.
std::string formatFields(const std::vector<std::string>& order,
                         const std::map<std::string, std::int64_t, std::less<>>& values) {
  std::string out = "{";
  for (const std::string& key : order) {
    const auto it = values.find(key);
    if (it == values.end()) continue;
    // Anything beyond the opening brace means a field is already written. Testing that, not the
    // position in `order`, avoids a stray comma: order a, b with only b = 2 gives {"b":2}.
    if (out.size() > 1) out += ',';
    // dump() quotes and escapes the key; the replace handler puts U+FFFD for invalid UTF-8, where
    // the default would throw.
    out += json(key).dump(-1, ' ', false, json::error_handler_t::replace) + ":" +
           std::to_string(it->second);
  }
  return out + "}\n";
}

}  // namespace rt::box_format
