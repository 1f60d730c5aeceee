#include "runtime/sdl/bare_fullscreen.h"

namespace rt::sdl {

// The page's full screen is the browser's own.
bool BareFullscreen::applies(SDL_Window*) {
  return false;
}

bool BareFullscreen::set(SDL_Window*, bool) {
  return false;
}

}  // namespace rt::sdl
