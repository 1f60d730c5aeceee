// The three lifelines of a question screen: skip, remove one wrong answer, show a hint. Each
// draws on its counter in GameState and its counter store; a counter at zero opens the prompt.
#pragma once

#include "runtime/node.h"
#include "screens/game.h"

namespace kestrand {

class QuestionScreen;

class Lifelines {
 public:
  Lifelines(Game& game, QuestionScreen& question);

  // Adds the three buttons and their counts to the question's view (at its entry).
  void show();
  // Brings the buttons left and the three counts above the wrong-answer overlay.
  void raise();
  // The buttons and counts show() adds, as they look, into `view`: for a question still to come.
  static void addLooks(const Game& game, rt::Group& view);

 private:
  struct Lifeline {
    rt::Ref<rt::Image> button;
    rt::Ref<rt::Text> count;
    int shown = 0;  // the screen's own copy, lowered by a use
  };
  // column: 0 to 2, left to right.
  Lifeline make(const char* name, const char* image, int column, int counter,
                void (Lifelines::*use)());
  static void lowerShown(Lifeline& lifeline);

  void skip();
  void remove();
  void hint();
  bool atZero(int counter, bool promptFirst);

  Game& game_;
  QuestionScreen& question_;
  Lifeline skip_, remove_, hint_;
};

}  // namespace kestrand
