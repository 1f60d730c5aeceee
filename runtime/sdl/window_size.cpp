/*
 * Sizes the window from the usable height or, where that comes out too wide, from the usable
 * width, at 9:16 either way.
 */
#include "runtime/sdl/window_size.h"

#include <algorithm>
#include <cmath>

namespace rt::sdl {

std::pair<int, int> defaultWindowSize(int usableWidth, int usableHeight) {
  if (usableWidth <= 0 || usableHeight <= 0) return {540, 960};
  // 1920 by 1080 usable gives 516 by 918.
  double height = usableHeight * 0.85;
  double width = height * 9 / 16;
  const double widest = usableWidth * 0.95;
  if (width > widest) {
    width = widest;
    height = width * 16 / 9;
  }
  return {std::max(1, static_cast<int>(std::lround(width))),
          std::max(1, static_cast<int>(std::lround(height)))};
}

}  // namespace rt::sdl
