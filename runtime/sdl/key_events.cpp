/*
 * Translates between SDL events and the runtime's own key presses and window changes, in both
 * directions. The push functions queue made-up events that come out of the SDL queue like real
 * ones, and each change pushWindowChange sends is read back by windowChangeOf as the same change.
 */
#include "runtime/sdl/key_events.h"

#include <string>

namespace rt::sdl {

KeyPress toKeyPress(const SDL_KeyboardEvent& key) {
  KeyPress press = keyFromName(SDL_GetKeyName(key.keysym.sym));
  // The masks cover the left and right keys alike, while pushKeyPress sets just the left one.
  press.shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  press.ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  press.alt = (key.keysym.mod & KMOD_ALT) != 0;
  return press;
}

bool pushKeyPress(std::string_view name, Uint32 windowId) {
  const KeyChord chord = splitChord(name);
  // The name is a view that need not end in a null, which SDL requires, hence the string. An
  // unknown name returns before anything is queued.
  const SDL_Keycode sym = SDL_GetKeyFromName(std::string(chord.name).c_str());
  if (sym == SDLK_UNKNOWN) return false;
  SDL_Event event{};
  event.key.windowID = windowId;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  event.key.keysym.mod =
      static_cast<Uint16>((chord.shift ? KMOD_LSHIFT : 0) | (chord.ctrl ? KMOD_LCTRL : 0) |
                          (chord.alt ? KMOD_LALT : 0));
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  SDL_PushEvent(&event);
  // SDL copies an event as it is pushed, so the same one can be turned into the release, with key
  // and modifiers unchanged.
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  SDL_PushEvent(&event);
  return true;
}

void pushWindowChange(WindowChange change, Uint32 windowId) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = windowId;
  switch (change) {
    case WindowChange::Minimise:
      event.window.event = SDL_WINDOWEVENT_MINIMIZED;
      break;
    case WindowChange::Restore:
      event.window.event = SDL_WINDOWEVENT_RESTORED;
      break;
    case WindowChange::Hide:
      event.window.event = SDL_WINDOWEVENT_HIDDEN;
      break;
    case WindowChange::Show:
      event.window.event = SDL_WINDOWEVENT_SHOWN;
      break;
    case WindowChange::Background:
      // Background and foreground are events of the application, not of a window, so the type set
      // above is replaced.
      event.type = SDL_APP_WILLENTERBACKGROUND;
      break;
    case WindowChange::Foreground:
      event.type = SDL_APP_DIDENTERFOREGROUND;
      break;
  }
  SDL_PushEvent(&event);
}

std::optional<WindowChange> windowChangeOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    // Both stages of entering the background count, so one real switch can report Background
    // twice; callers must accept the repeat.
    case SDL_APP_DIDENTERBACKGROUND:
      return WindowChange::Background;
    case SDL_APP_DIDENTERFOREGROUND:
      return WindowChange::Foreground;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          return WindowChange::Minimise;
        case SDL_WINDOWEVENT_RESTORED:
          return WindowChange::Restore;
        case SDL_WINDOWEVENT_HIDDEN:
          return WindowChange::Hide;
        case SDL_WINDOWEVENT_SHOWN:
          return WindowChange::Show;
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

}  // namespace rt::sdl
