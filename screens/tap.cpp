/*
 * Turns a control's touch phases into the callbacks of a Tap, and hands delayed actions to the
 * scheduler together with the node they depend on.
 */
#include "screens/tap.h"

#include <cassert>
#include <utility>

namespace kestrand {

namespace {

// Walks up the parents; a group counts as lying in itself. Only the assert uses it, hence
// maybe_unused for builds with NDEBUG.
[[maybe_unused]] bool liesIn(const rt::Node& node, const rt::Group& owner) {
  for (const rt::Node* n = &node; n != nullptr; n = n->parent()) {
    if (n == &owner) return true;
  }
  return false;
}

}  // namespace

void setTap(Game& game, [[maybe_unused]] const rt::Group& owner, rt::Node& control, Tap tap) {
  assert(liesIn(control, owner) && "a tap belongs to the group its control lies in");
  control.onTouch = [&game, tap = std::move(tap)](const rt::TouchEvent& e) {
    if (e.phase == rt::TouchPhase::Began) {
      // The click comes before `press`.
      if (tap.click) game.playClick();
      if (tap.press) tap.press(e.target);
    } else if (e.phase == rt::TouchPhase::Ended) {
      if (tap.release) tap.release();
    }
  };
}

void runAfter(Game& game, rt::Node& owner, double ms, std::function<void()> action) {
  game.engine.scheduler().after(ms, owner, std::move(action));
}

}  // namespace kestrand
