// Full screen on an X server with no window manager. SDL asks the window manager to make a
// window full screen; with none running nobody acts on it, and the window keeps its size while
// SDL draws for the screen's. There the window is moved and sized over the display instead.
// Each platform's folder defines it (the browser's page is never without one).
#pragma once

#include <SDL.h>

#include <optional>

namespace rt::sdl {

class BareFullscreen {
 public:
  // Whether `window` lies on an X server with no window manager running: looked up once.
  bool applies(SDL_Window* window);
  bool active() const { return windowed_.has_value(); }
  // Covers the window's display, or puts the window back where and as large as it was.
  bool set(SDL_Window* window, bool full);

 private:
  std::optional<bool> applies_;
  std::optional<SDL_Rect> windowed_;  // while full: the window's place before
};

}  // namespace rt::sdl
