// The question screens "ques1" to "ques50": one entry of the bank, four answers, the lifelines,
// and the wrong-answer overlay that only a lifeline leads on from.
#pragma once

#include <array>
#include <memory>

#include "game/question_bank.h"
#include "screens/game.h"
#include "screens/game_screen.h"
#include "screens/lifelines.h"
#include "screens/reward_prompt.h"

namespace kestrand {

class QuestionScreen final : public GameScreen {
 public:
  // Made by its factory, off-stage too (preview): nothing changes until create().
  QuestionScreen(Game& game, RewardPrompt& prompt, const QuestionEntry& entry);

  void create() override;
  void enter() override;
  // Its backdrop, and what its entry adds: the prompt, the answers and the lifelines.
  rt::ComingScreen preview() const override;

  // Shows the wrong-answer overlay; the question no longer counts.
  void coverAsLost();
  // Opens the out-of-lifelines prompt.
  void openPrompt();
  // Takes the overlay away and gives the answers back (remove and hint, on a lost question).
  void reopen();
  // Discards the answer of `slot` (1..4) and its label.
  void removeAnswer(int slot);
  // Each answer still present.
  void setAnswersEnabled(bool enabled);

  const QuestionEntry& entry() const { return entry_; }
  // A wrong answer was released on this visit; a re-opening leaves it set.
  bool wasLost() const { return wasLost_; }

 private:
  void showAnswers();
  void answer(int slot);

  RewardPrompt& prompt_;
  const QuestionEntry& entry_;
  bool wasLost_ = false;
  std::array<rt::Ref<rt::Image>, 4> answers_;
  std::array<rt::Ref<rt::Text>, 4> answerTexts_;
  std::array<rt::Ref<rt::Image>, 4> marks_;  // the check or cross on a held answer
  rt::Ref<rt::RoundRect> shade_;
  rt::Ref<rt::Text> lostText_;
  Lifelines lifelines_;
};

std::unique_ptr<rt::Screen> makeQuestionScreen(Game& game, RewardPrompt& prompt, int number);

}  // namespace kestrand
