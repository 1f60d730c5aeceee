// A started game on a question screen, with the few looks into it that the quiz tests share.
#pragma once

#include <algorithm>
#include <string>

#include "screens/question_screen.h"
#include "screens/reward_prompt.h"
#include "tests/support/game_fixture.h"

namespace kestrand::testing {

class QuizFixture : public GameFixture {
 protected:
  // Launches, then Start: question one as a player reaches it (counters 10, 10, 50).
  void startGame() {
    launch();
    tap("start");
    ASSERT_EQ(screen(), "ques1");
  }
  // Back to the title screen and Start again: a new game on a launched one.
  void newGame() {
    go("start");
    tap("start");
    ASSERT_EQ(screen(), "ques1");
  }
  // Goes to a screen as the screen manager would, without a fade.
  void go(const std::string& name) {
    engine.run([&] { engine.screens().goTo(name); });
    settle();
  }
  void goQuestion(int number) { go("ques" + std::to_string(number)); }

  QuestionScreen& question() {
    auto* q = dynamic_cast<QuestionScreen*>(engine.screens().current());
    if (q == nullptr) throw std::runtime_error("no question screen on show");
    return *q;
  }
  const QuestionEntry& entry() { return question().entry(); }
  rt::Image* answer(int slot) {
    return static_cast<rt::Image*>(find("answer" + std::to_string(slot)));
  }
  int answersShown() {
    int n = 0;
    for (int slot = 1; slot <= 4; ++slot) n += answer(slot) != nullptr;
    return n;
  }
  rt::Text* text(const std::string& name) { return static_cast<rt::Text*>(find(name)); }
  bool promptOpen() { return session->prompt.isOpen(); }

  // Position in its parent's children, bottom-up: a higher one is drawn above.
  static long depth(const rt::Node* node) {
    const auto& siblings = node->parent()->children();
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [node](const auto& c) { return c.get() == node; });
    return it - siblings.begin();
  }
  // Whether a touch at the centre of `node` reaches it.
  bool reachable(const rt::Node* node) {
    const rt::Rect b = node->bounds();
    return engine.hitTest(b.centerX(), b.centerY()) == node;
  }
};

}  // namespace kestrand::testing
