// Comparing captured frames.
#pragma once

#include <algorithm>
#include <cstddef>

#include "runtime/sdl/frame.h"

namespace testing_support {

// How many bytes of the two frames differ; frames of different sizes differ in every byte of
// the larger.
inline std::size_t differing(const rt::sdl::Frame& a, const rt::sdl::Frame& b) {
  if (a.rgb.size() != b.rgb.size()) return std::max(a.rgb.size(), b.rgb.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) count += a.rgb[i] != b.rgb[i];
  return count;
}

}  // namespace testing_support
