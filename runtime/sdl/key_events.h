// Keys and window changes between SDL's events and the game: what an SDL key event means, and
// the events automation sends down the same queue as the user's own.
#pragma once

#include <SDL.h>

#include <string_view>

#include "runtime/keys.h"
#include "runtime/window_change.h"

namespace rt::sdl {

KeyPress toKeyPress(const SDL_KeyboardEvent& key);

// A key down and up, named as SDL names keys behind optional "Ctrl+", "Alt+", "Shift+"; false
// for a name SDL does not know.
bool pushKeyPress(std::string_view name, Uint32 windowId);
void pushWindowChange(WindowChange change, Uint32 windowId);

// The change an SDL event stands for, if any: minimised, restored, hidden, shown, and a phone
// app going to the background and coming back.
std::optional<WindowChange> windowChangeOf(const SDL_Event& event);

}  // namespace rt::sdl
