// Game controllers (a couch pad, a handheld's buttons) as the keyboard: SDL's game controller
// layer, its built-in mappings and SDL_GAMECONTROLLERCONFIG, pads opened and closed as they
// come and go, each button turned into the key that does the same.
//
//   D-pad, left stick   arrows (move the focus ring)
//   A, Start            Enter (the control with the ring, else the screen's main button)
//   B                   Escape (back, or close the prompt as Cancel)
//   any other button    the letter the game binds it to, if any
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "runtime/keys.h"

namespace rt::sdl {

// The key a controller event stands for, if any: a button press or a stick pushed past half
// way. Key presses only; a held button does not repeat.
class GameControllers {
 public:
  // SDL's game controller subsystem must be running; pads present now arrive as added events.
  // `letters`: buttons, by SDL's names, that press a letter key.
  explicit GameControllers(std::map<std::string, char, std::less<>> letters = {})
      : letters_(std::move(letters)) {}
  ~GameControllers();
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  // Opens and closes pads as SDL reports them; the press an event stands for, or nothing.
  std::optional<KeyPress> handle(const SDL_Event& event);
  // A short rumble on every open pad that has one.
  void rumble(int ms);
  std::size_t open() const { return pads_.size(); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    Key stickX = Key::Other, stickY = Key::Other;  // where the left stick points, if anywhere
  };
  std::optional<KeyPress> stick(Pad& pad, SDL_GameControllerAxis axis, Sint16 value);

  std::map<std::string, char, std::less<>> letters_;
  std::map<SDL_JoystickID, Pad> pads_;
};

// The key a controller button stands for of itself (not a letter); Key::Other when none.
KeyPress keyForButton(SDL_GameControllerButton button);

}  // namespace rt::sdl
