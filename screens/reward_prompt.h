// The out-of-lifelines prompt: a modal layer above every screen, opened by a lifeline touched at
// zero. Play starts again with five of each lifeline; Cancel goes back to the question.
#pragma once

#include <array>

#include "runtime/node.h"
#include "screens/game.h"

namespace kestrand {

// The question that opens the prompt: its answers are held still while the prompt is open, and
// given back when it closes unless the wrong-answer overlay covers them.
struct HeldQuestion {
  rt::Ref<rt::Group> view;
  std::array<rt::Ref<rt::Image>, 4> answers;
  rt::Ref<rt::RoundRect> overlay;
};

class RewardPrompt {
 public:
  explicit RewardPrompt(Game& game) : game_(game) {}

  // Opens the prompt over `question`; does nothing while one is open.
  void open(HeldQuestion question);
  bool isOpen() const { return static_cast<bool>(layer_); }

 private:
  Game& game_;
  rt::Ref<rt::Group> layer_;
};

}  // namespace kestrand
