// The out-of-lifelines prompt: a layer above every screen, opened by a lifeline touched at zero.
#pragma once

#include "app/game.h"

namespace kestrand {

class RewardPrompt {
 public:
  explicit RewardPrompt(Game& game) : game_(game) {}
  void pay();
  bool isOpen() const;

 private:
  Game& game_;
};

}  // namespace kestrand
