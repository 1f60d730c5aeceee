// A group of the picture that drives itself: a layer above every screen, or one visit's part of
// a screen. Its timers and taps belong to it and die with it, so they may use the panel.
#pragma once

#include <functional>

#include "runtime/node.h"
#include "screens/game.h"
#include "screens/tap.h"

namespace kestrand {

class Panel : public rt::Group {
 public:
  explicit Panel(Game& game) : game_(game) {}

  // Runs `action` in `ms` while the panel stands. Not from a constructor: the panel must be in
  // the picture first, for the timer to hold a handle on it.
  void after(double ms, std::function<void()> action) {
    runAfter(game_, *this, ms, std::move(action));
  }
  // Makes `control`, which lies in the panel, pressable with `tap`.
  void tap(rt::Node& control, Tap tap) { setTap(game_, *this, control, std::move(tap)); }

 protected:
  Game& game_;
};

}  // namespace kestrand
