// The lifelines of a question screen, one button each as the lifeline table lists them. Each
// draws on its counter in GameState and its counter store; a counter at zero opens the prompt.
#pragma once

#include <vector>

#include "runtime/node.h"
#include "screens/game.h"
#include "screens/lifeline_table.h"

namespace kestrand {

class QuestionScreen;

class Lifelines {
 public:
  Lifelines(Game& game, QuestionScreen& question);

  // Adds the buttons and their counts to the question's view (at its entry).
  void show();
  // Brings the buttons left and their counts above the wrong-answer overlay.
  void raise();
  // The buttons and counts show() adds, as they look, into `view`: for a question still to come.
  static void addLooks(const Game& game, rt::Group& view);

 private:
  struct Lifeline {
    const LifelineRow* row = nullptr;
    rt::Ref<rt::Image> button;
    rt::Ref<rt::Text> count;
    int shown = 0;  // the screen's own copy, lowered by a use
  };
  void use(Lifeline& lifeline);
  void nameWithCount(const Lifeline& lifeline) const;
  bool atZero(const LifelineRow& row);

  Game& game_;
  QuestionScreen& question_;
  std::vector<Lifeline> lifelines_;
};

}  // namespace kestrand
