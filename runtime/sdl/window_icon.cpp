#include "runtime/sdl/window_icon.h"

#include <SDL_image.h>

#include <string>

#include "runtime/diag.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

void setWindowIcon(SDL_Window* window, std::string_view png) {
#ifdef __EMSCRIPTEN__
  // A page shows its own icons (its manifest's); SDL has no window icon there to set.
  (void)window, (void)png;
#else
  if (png.empty()) return;
  SDL_RWops* bytes = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  Owned<SDL_Surface> icon{bytes != nullptr ? IMG_Load_RW(bytes, 1) : nullptr};
  if (!icon) {
    diag(std::string("the window icon does not decode: ") + IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(window, icon.get());
#endif
}

}  // namespace rt::sdl
