// A screen of the game. Its timers and taps belong to its view, so none can run once the screen
// has gone: a callback may use the screen and what it holds, and needs no other guard.
#pragma once

#include <functional>

#include "runtime/screen.h"
#include "screens/game.h"
#include "screens/tap.h"

namespace kestrand {

class GameScreen : public rt::Screen {
 public:
  explicit GameScreen(Game& game) : game_(game) {}

  // Runs `action` in `ms` while the view stands.
  void after(double ms, std::function<void()> action) {
    runAfter(game_, view(), ms, std::move(action));
  }
  // Makes `control`, which lies in the view, pressable with `tap`.
  void tap(rt::Node& control, Tap tap) { setTap(game_, view(), control, std::move(tap)); }

 protected:
  Game& game_;
};

}  // namespace kestrand
