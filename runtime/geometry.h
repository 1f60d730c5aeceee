// Plain value types of the display list: content units and colour fractions.
#pragma once

namespace rt {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Size {
  float width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // top-left corner and size
  bool contains(float px, float py) const {
    return px >= x && px <= x + width && py >= y && py <= y + height;
  }
  float centerX() const { return x + width / 2; }
  float centerY() const { return y + height / 2; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace rt
