/*
 * Scales window positions to content units and turns button events into one touch: down_ lets
 * Moved, Ended or a cancel through only after a Began.
 */
#include "runtime/sdl/mouse_input.h"

namespace rt::sdl {

std::pair<float, float> windowPointToContent(const Viewport& view, int windowWidth,
                                             int windowHeight, float x, float y) {
  // An 800-wide window over 1600 pixels gives 2, so x = 100 becomes pixel 200; zero width falls
  // back to 1.
  const double toPixelsX = windowWidth > 0 ? static_cast<double>(view.pixelWidth) / windowWidth : 1;
  const double toPixelsY =
      windowHeight > 0 ? static_cast<double>(view.pixelHeight) / windowHeight : 1;
  return {static_cast<float>(view.toContentX(x * toPixelsX)),
          static_cast<float>(view.toContentY(y * toPixelsY))};
}

void MouseInput::press(Engine& engine, float x, float y) {
  if (down_) return;
  down_ = true;
  engine.touch(TouchPhase::Began, x, y);
}

void MouseInput::drag(Engine& engine, float x, float y) {
  if (down_) engine.touch(TouchPhase::Moved, x, y);
}

void MouseInput::release(Engine& engine, float x, float y) {
  if (!down_) return;
  down_ = false;
  engine.touch(TouchPhase::Ended, x, y);
}

void MouseInput::focusLost(Engine& engine) {
  if (!down_) return;
  // Cleared so that a button release arriving after the cancel sends no Ended.
  down_ = false;
  engine.cancelTouch();
}

}  // namespace rt::sdl
