// The out-of-lifelines prompt: a modal layer above every screen, opened by a lifeline touched at
// zero. Play starts again with five of each lifeline; Cancel goes back to the question.
#pragma once

#include "runtime/node.h"
#include "screens/game.h"

namespace kestrand {

class QuestionScreen;

class RewardPrompt {
 public:
  explicit RewardPrompt(Game& game) : game_(game) {}

  // Opens the prompt; does nothing while one is open.
  void pay();
  bool isOpen() const { return static_cast<bool>(promptGroup); }

 private:
  rt::Image& addButton(rt::Group& layer, const char* name, const char* label, float y,
                       rt::Color labelColor, void (RewardPrompt::*handler)(const rt::TouchEvent&));
  void buy(const rt::TouchEvent& e);
  void cancel(const rt::TouchEvent& e);
  void player();
  void close();
  QuestionScreen* questionOnShow() const;

  Game& game_;
  rt::Ref<rt::Group> promptGroup;
};

}  // namespace kestrand
