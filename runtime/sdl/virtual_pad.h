// A game controller made of nothing, for automation: SDL's virtual joystick, plugged in and out
// and pressed through SDL's own joystick path, so the game sees it as it would a real pad.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace rt::sdl {

class VirtualPad {
 public:
  VirtualPad() = default;
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // One of "attach" (a game controller SDL maps itself), "attach joystick" (a plain joystick,
  // a controller only through SDL_GAMECONTROLLERCONFIG), "detach", a button as SDL names it ("a",
  // "start", "dpup", "rightshoulder"...) pressed and released, or "stick left|right|up|down" (the
  // left stick pushed all the way and let go). Empty on success, else why not.
  std::string act(std::string_view action);

 private:
  std::string attach(bool mapped);
  void detach();

  SDL_Joystick* joystick_ = nullptr;  // ours, to set its state
};

}  // namespace rt::sdl
