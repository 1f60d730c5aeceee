// The window's icon, from PNG bytes (what the taskbar and the window switcher show).
#pragma once

#include <SDL.h>

#include <string_view>

namespace rt::sdl {

// Empty bytes: nothing to set. An undecodable PNG is said once on stderr.
void setWindowIcon(SDL_Window* window, std::string_view png);

}  // namespace rt::sdl
