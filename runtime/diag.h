// Diagnostics: one line on standard error, behind the program's prefix so it never mixes with
// the game's console.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Set once by the program before anything runs (e.g. "name: "); empty until then.
void setDiagPrefix(std::string prefix);
void diag(std::string_view line);
// A line about a service used for the player (an advertisement, a link opened), not a fault:
// standard error as diag() on the desktop, the console's information level in a browser, where
// standard error is the console's error level.
void note(std::string_view line);

}  // namespace rt
