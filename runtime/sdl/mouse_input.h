// The left mouse button as the one touch: a touchscreen arrives here too, as SDL's synthesised
// mouse events, so taps are never counted twice.
#pragma once

#include <utility>

#include "runtime/engine.h"
#include "runtime/viewport.h"

namespace rt::sdl {

// A point in window coordinates (SDL's mouse units, which are not pixels on a high-DPI screen)
// to content units, through the renderer's pixels and the letterbox.
std::pair<float, float> windowPointToContent(const Viewport& view, int windowWidth,
                                             int windowHeight, float x, float y);

class MouseInput {
 public:
  // Positions in content units.
  void press(Engine& engine, float x, float y);
  void drag(Engine& engine, float x, float y);
  void release(Engine& engine, float x, float y);
  // The window lost its focus: a touch under way is cancelled, never released.
  void focusLost(Engine& engine);
  bool down() const { return down_; }

 private:
  bool down_ = false;
};

}  // namespace rt::sdl
