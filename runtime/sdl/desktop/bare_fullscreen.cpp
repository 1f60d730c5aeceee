#include "runtime/sdl/bare_fullscreen.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <string>

#include "runtime/diag.h"

namespace rt::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// NOTE: libX11 is already loaded by SDL; its two calls are looked up rather than linked, so the
// game does not depend on it where SDL runs on something else.
bool windowManagerRuns(Display* display) {
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (x11 == nullptr) return true;  // cannot tell: leave it to SDL
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                              unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  const auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
  const auto get = reinterpret_cast<GetProperty>(dlsym(x11, "XGetWindowProperty"));
  const auto free = reinterpret_cast<Free>(dlsym(x11, "XFree"));
  bool runs = true;
  if (intern != nullptr && get != nullptr && free != nullptr) {
    // A window manager that follows the EWMH names its own window on the root window.
    const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", True);
    runs = false;
    if (check != None) {
      Atom type = None;
      int format = 0;
      unsigned long items = 0, left = 0;
      unsigned char* data = nullptr;
      if (get(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
              &format, &items, &left, &data) == Success) {
        runs = items > 0;
      }
      if (data != nullptr) free(data);
    }
  }
  dlclose(x11);
  return runs;
}
#endif

}  // namespace

bool BareFullscreen::applies(SDL_Window* window) {
  if (applies_) return *applies_;
  applies_ = false;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    applies_ = !windowManagerRuns(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return *applies_;
}

bool BareFullscreen::set(SDL_Window* window, bool full) {
  if (full == active()) return true;
  if (!full) {
    SDL_SetWindowSize(window, windowed_->w, windowed_->h);
    SDL_SetWindowPosition(window, windowed_->x, windowed_->y);
    windowed_.reset();
    return true;
  }
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) {
    diag(std::string("cannot change to full screen: ") + SDL_GetError());
    return false;
  }
  SDL_Rect place;
  SDL_GetWindowPosition(window, &place.x, &place.y);
  SDL_GetWindowSize(window, &place.w, &place.h);
  windowed_ = place;
  SDL_SetWindowPosition(window, bounds.x, bounds.y);
  SDL_SetWindowSize(window, bounds.w, bounds.h);
  return true;
}

}  // namespace rt::sdl
