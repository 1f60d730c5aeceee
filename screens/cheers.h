// What the results screen says: a cheer when the question counted, a quip when it did not.
#pragma once

#include <array>
#include <string_view>

#include "runtime/catalogue.h"

namespace kestrand {

struct Cheer {
  std::string_view phrase;
  float size;  // each phrase has its own size so that it fits on one line
};

inline constexpr int kCheerCount = 43;
inline constexpr int kQuipCount = 7;

// Row n of each table is at index n - 1.
extern const std::array<Cheer, kCheerCount> kCheers;
extern const std::array<std::string_view, kQuipCount> kQuips;

}  // namespace kestrand
