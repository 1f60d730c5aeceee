/*
 * Turns SDL's controller events into key presses and keeps the open pads by their joystick
 * instance ID. A pad enters the map with its added event and leaves it with its removed event, and
 * button or axis events of an ID not in the map give nothing. A button is tried as a bound letter
 * first and as a fixed key after that. Stick motion goes through state held per pad and axis, so
 * one push gives one press however many motion events it sends.
 */
#include "runtime/sdl/game_controllers.h"

#include <cstdlib>
#include <string>

#include "runtime/diag.h"

namespace rt::sdl {
namespace {

// A stick counts as pushed past half way, and as let go again below a quarter, so a hand
// resting near the threshold does not press twice.
constexpr int kPushed = 16384;
constexpr int kReleased = 8192;
// About half of 0xFFFF, SDL's full strength.
constexpr Uint16 kRumbleStrength = 0x8000;

KeyPress character(char c) {
  KeyPress press;
  press.key = Key::Character;
  press.character = c;
  return press;
}

KeyPress key(Key k) {
  KeyPress press;
  press.key = k;
  return press;
}

}  // namespace

KeyPress keyForButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
      return key(Key::Enter);
    case SDL_CONTROLLER_BUTTON_B:
      return key(Key::Escape);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return key(Key::Up);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return key(Key::Down);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return key(Key::Left);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return key(Key::Right);
    default:
      return {};
  }
}

// SDL's controller subsystem must still be running here, so this object has to go before SDL is
// shut down.
GameControllers::~GameControllers() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

std::optional<KeyPress> GameControllers::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) {
        diag(std::string("cannot open a game controller: ") + SDL_GetError());
        return std::nullopt;
      }
      // An added event carries a device index, while later events carry the instance ID, so the
      // map needs the latter.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      // SDL counts opens of the same pad, so a repeated added event only gives back its extra open
      // and the stored handle stays valid.
      if (!pads_.emplace(id, Pad{controller}).second) SDL_GameControllerClose(controller);
      return std::nullopt;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
      }
      return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN: {
      if (!pads_.contains(event.cbutton.which)) return std::nullopt;
      const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
      // A letter's button presses the letter, so whatever binds the key binds the button too.
      if (const char* name = SDL_GameControllerGetStringForButton(button); name != nullptr) {
        // A binding wins over the fixed keys: with "a" bound to a letter, that button no longer
        // gives Enter.
        if (const auto it = letters_.find(name); it != letters_.end()) return character(it->second);
      }
      const KeyPress press = keyForButton(button);
      if (press.key == Key::Other) return std::nullopt;
      return press;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto it = pads_.find(event.caxis.which);
      if (it == pads_.end()) return std::nullopt;
      return stick(it->second, static_cast<SDL_GameControllerAxis>(event.caxis.axis),
                   event.caxis.value);
    }
    default:
      return std::nullopt;
  }
}

std::optional<KeyPress> GameControllers::stick(Pad& pad, SDL_GameControllerAxis axis,
                                               Sint16 value) {
  // Each axis has its own state, so a diagonal push can give two presses, one from each axis.
  Key* pointing = nullptr;
  Key toward = Key::Other;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    pointing = &pad.stickX;
    toward = value < 0 ? Key::Left : Key::Right;
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    pointing = &pad.stickY;
    toward = value < 0 ? Key::Up : Key::Down;
  } else {
    return std::nullopt;
  }
  // Fully left or up is -32768, whose distance of 32768 fits an int but not a Sint16.
  const int distance = std::abs(static_cast<int>(value));
  if (distance < kReleased) {
    *pointing = Key::Other;
    return std::nullopt;
  }
  // Readings of 17000, 12000, 17000, 8000, 17000 press on the first and the last only: 12000 is
  // not yet a release, 8000 is. A jump straight to the opposite side presses at once, as the
  // direction differs.
  if (distance < kPushed || *pointing == toward) return std::nullopt;
  *pointing = toward;
  return key(toward);
}

// A call during a rumble replaces it rather than adding to it.
void GameControllers::rumble(int ms) {
  for (auto& [id, pad] : pads_) {
    // A pad without a motor says so; that is no fault.
    SDL_GameControllerRumble(pad.controller, kRumbleStrength, kRumbleStrength,
                             static_cast<Uint32>(ms));
  }
}

}  // namespace rt::sdl
