/*
 * Turns .po text into a lookup table and answers queries from it. The parser gathers one entry at
 * a time, line by line, and files it when a comment, a new msgctxt or msgid, or the end of the
 * text shows that it is over. The entry with an empty msgid supplies the language and is required,
 * while the others land in a map that lookups search by source text. The first fault abandons the
 * whole parse, so a caller never gets a half-filled catalogue.
 */
#include "runtime/catalogue.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace rt {

namespace {

// One message as the file states it; `field` is the part being read (its continuation lines
// add to it).
struct Entry {
  // Unset and empty differ here: an unset id or str makes the entry incomplete, whereas an empty
  // id marks the header and an empty str an untranslated message.
  std::optional<std::string> context, id, plural, str;
  bool fuzzy = false;
  // Points into this same entry, so it holds only until the entry is reset, which also sets it
  // back to null.
  std::string* field = nullptr;
};

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  // Dropping '\r' here lets files with CRLF line ends parse like the others.
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  return line;
}

// A C-style quoted string, the quotes included; nullopt when it is not one.
std::optional<std::string> unquoted(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    char c = text[i];
    if (c == '"') return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash may not consume the closing quote: in the four characters "a\" the escape lands
    // on index 3, 3 + 1 reaches the size, and the string is refused.
    if (++i + 1 >= text.size()) return std::nullopt;
    switch (text[i]) {
      case 'n':
        c = '\n';
        break;
      case 't':
        c = '\t';
        break;
      case 'r':
        c = '\r';
        break;
      case '"':
        c = '"';
        break;
      case '\\':
        c = '\\';
        break;
      default:
        return std::nullopt;
    }
    out += c;
  }
  return out;
}

// The value of `name:` in the header's lines, or "".
std::string headerField(const std::string& header, std::string_view name) {
  std::size_t start = 0;
  while (start < header.size()) {
    std::size_t end = header.find('\n', start);
    if (end == std::string::npos) end = header.size();
    const std::string_view line(header.data() + start, end - start);
    // The size test comes first because it keeps the index of the ':' check inside the line.
    if (line.size() > name.size() && line.substr(0, name.size()) == name &&
        line[name.size()] == ':') {
      return std::string(trimmed(line.substr(name.size() + 1)));
    }
    start = end + 1;
  }
  return {};
}

}  // namespace

// NOTE: one pass over the lines, read whole: every branch shares the entry being read, its
// line number and how it fails.
// NOLINTNEXTLINE(readability-function-size)
std::optional<Catalogue> Catalogue::parsePo(std::string_view po, std::string& error) {
  Catalogue catalogue;
  Entry entry;
  bool headerSeen = false;
  int lineNumber = 0;
  const auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  // Files the entry read so far; false when it is incomplete.
  const auto finish = [&]() -> bool {
    if (!entry.id && !entry.str && !entry.context) {
      entry = Entry{};
      return true;
    }
    if (!entry.id || !entry.str) return false;
    // This test precedes the fuzzy one, so a header marked fuzzy still counts. With a context, an
    // empty msgid is an ordinary message.
    if (entry.id->empty() && !entry.context) {
      const std::string type = headerField(*entry.str, "Content-Type");
      if (!type.empty() && type.find("charset=UTF-8") == std::string::npos) return false;
      catalogue.language_ = headerField(*entry.str, "Language");
      headerSeen = true;
    } else if (!entry.fuzzy && !entry.str->empty()) {
      // Gettext's own separator joins context and id, so "Play" under the context "menu" is stored
      // as "menu\x04Play" and is found only by that full key.
      std::string key = entry.context ? *entry.context + '\x04' + *entry.id : *entry.id;
      catalogue.messages_[std::move(key)] = std::move(*entry.str);
    }
    entry = Entry{};
    return true;
  };

  std::size_t start = 0;
  // With <= an empty text still gets one pass, and a last line without a line break is read like
  // the rest; start then moves past the size and ends the loop.
  while (start <= po.size()) {
    std::size_t end = po.find('\n', start);
    if (end == std::string_view::npos) end = po.size();
    const std::string_view line = trimmed(po.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.empty()) continue;
    if (line.front() == '#') {
      // A new entry's comments end the one before it.
      if (entry.str && !finish()) return fail("an entry lacks its msgid or msgstr");
      // This must follow finish(), whose reset would otherwise wipe the flag meant for the entry
      // about to begin.
      if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) {
        entry.fuzzy = true;
      }
      continue;
    }
    if (line.front() == '"') {
      auto text = unquoted(line);
      if (!text) return fail("a malformed string");
      if (entry.field == nullptr) return fail("a string outside any entry");
      *entry.field += *text;
      continue;
    }
    const std::size_t space = line.find_first_of(" \t");
    if (space == std::string_view::npos) return fail("a keyword without a string");
    const std::string_view keyword = line.substr(0, space);
    auto text = unquoted(trimmed(line.substr(space)));
    if (!text) return fail("a malformed string");
    std::optional<std::string>* field = nullptr;
    // Only a msgstr already read makes these keywords start a new entry, so a msgid right after
    // its msgctxt joins it.
    if ((keyword == "msgctxt" || keyword == "msgid") && entry.str && !finish()) {
      return fail("an entry lacks its msgid or msgstr");
    }
    if (keyword == "msgctxt") {
      field = &entry.context;
    } else if (keyword == "msgid") {
      field = &entry.id;
    } else if (keyword == "msgid_plural") {
      field = &entry.plural;
    } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
      field = &entry.str;
    } else if (keyword.substr(0, 7) == "msgstr[") {
      entry.field = nullptr;  // other plural forms: this game counts nothing in words
      continue;
    } else {
      return fail("an unknown keyword");
    }
    if (field->has_value()) return fail("a repeated " + std::string(keyword));
    *field = std::move(*text);
    entry.field = &**field;
  }
  if (!finish()) return fail("the last entry lacks its msgid or msgstr");
  if (!headerSeen) {
    error = "no header entry";
    return std::nullopt;
  }
  return catalogue;
}

// The view points into the catalogue or, when nothing is found, into the caller's own text, so it
// must not outlive either.
std::string_view Catalogue::operator()(std::string_view source) const {
  const auto found = messages_.find(source);
  return found == messages_.end() ? source : std::string_view(found->second);
}

std::string withNumber(std::string_view format, long long number) {
  std::string out(format);
  // Without a "%d" the text comes back unchanged; "%d of %d" with 3 gives "3 of %d".
  if (const std::size_t at = out.find("%d"); at != std::string::npos) {
    out.replace(at, 2, std::to_string(number));
  }
  return out;
}

}  // namespace rt
