// The one way a control of the game answers a finger. Touch-down clicks (unless `click` is
// false) and runs `press` on the control; the release, wherever the finger lifts, runs
// `release`. Moves and cancels do nothing. A keyboard presses a control by sending the same two
// phases through the engine's touch dispatch at its centre, so it does exactly what a finger does.
#pragma once

#include <functional>

#include "runtime/node.h"
#include "screens/game.h"

namespace kestrand {

struct Tap {
  bool click = true;
  std::function<void(rt::Node& control)> press = nullptr;
  std::function<void()> release = nullptr;
};

// Makes `control` pressable with `tap`. Its owner, a group that `control` lies in, owns the
// handler: it can run only while that group stands.
void setTap(Game& game, const rt::Group& owner, rt::Node& control, Tap tap);
// The pressed look of Start and Next, their pressedScale. NOTE: they grow by a fifth on every
// touch-down and never shrink back, so a button touched twice stays bigger still.
inline constexpr float kPressGrowth = 1.2f;

// Runs `action` in `ms` unless `owner` has been discarded by then.
void runAfter(Game& game, rt::Node& owner, double ms, std::function<void()> action);

}  // namespace kestrand
