// The window a desktop run opens when none is asked for.
#pragma once

#include <utility>

namespace rt::sdl {

// A 9:16 portrait window about 85% of the usable desktop height, narrowed to fit a desktop too
// slim for it. Sizes are in window points.
std::pair<int, int> defaultWindowSize(int usableWidth, int usableHeight);

}  // namespace rt::sdl
