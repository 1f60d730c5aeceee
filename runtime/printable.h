// Text from files or users, made safe to print on one diagnostic line.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// `text` in double quotes; a byte outside printable ASCII is written \xNN, and a quote or a
// backslash gets a backslash, so no line break or terminal escape gets through.
std::string quotedText(std::string_view text);

// The same escapes without the quotes (for paths and names that are usually plain).
std::string printable(std::string_view text);

// Only control bytes (below 0x20, and 0x7f) written \xNN; quotes and UTF-8 text stay as they
// are, for messages that quote what a person wrote.
std::string withoutControlBytes(std::string_view text);

}  // namespace rt
