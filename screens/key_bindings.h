// The keyboard's map of the game. Keys press controls through rt::KeyFocus, as a finger would:
// 1-4 (and the keypad) the answers in their slots, S, R and H the lifelines, Enter or Space the
// main button on show (or the one with the focus ring), Tab and the arrows the ring, Escape and
// Back the prompt's Cancel (on the title screen: quit), M all sound off and on again.
#pragma once

#include <string_view>

#include "runtime/key_focus.h"
#include "screens/game.h"

namespace kestrand {

class KeyBindings {
 public:
  // Takes the engine's keys for as long as it lives.
  explicit KeyBindings(Game& game);
  ~KeyBindings();
  KeyBindings(const KeyBindings&) = delete;
  KeyBindings& operator=(const KeyBindings&) = delete;

  rt::KeyFocus& focus() { return focus_; }

 private:
  void onKey(const rt::KeyPress& press);
  bool pressNamed(std::string_view name);
  bool pressMainButton();
  void toggleMute();

  Game& game_;
  rt::KeyFocus focus_;
};

}  // namespace kestrand
