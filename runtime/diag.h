// Diagnostics: one line on standard error, prefixed so it never mixes with the game's console.
#pragma once

#include <iostream>
#include <string_view>

namespace rt {

inline void diag(std::string_view line) {
  std::cerr << "kestrand: " << line << '\n';
  std::cerr.flush();
}

}  // namespace rt
