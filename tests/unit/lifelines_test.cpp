// The lifelines: one use each per visit, counters and boxes lowered by one, the prompt at zero,
// and remove and hint re-opening a lost question.
#include <string>
#include <vector>

#include "screens/styles.h"
#include "tests/support/quiz_fixture.h"

namespace kestrand::testing {
namespace {

using LifelinesTest = QuizFixture;

// `button` names the node, keys state.lifelinesLeft and starts the name of the count label, as in
// "skipNumberText". `box` names both the saved box and the one field inside it.
struct Lifeline {
  const char* button;
  const char* box;
  int startsAt;  // after the title screen
  // Where a use on question 1 leads: skip moves on to "next", while the other two stay on the
  // question.
  const char* screenAfter;
};

const Lifeline kLifelines[] = {
    {"skip", "skips", 10, "next"},
    {"remove", "removes", 10, "ques1"},
    {"hint", "hints", 50, "ques1"},
};

// The exact text the game saves, final line break included: "skips" and 9 give {"skips":9} and a
// new line.
std::string boxText(const std::string& name, int value) {
  return "{\"" + name + "\":" + std::to_string(value) + "}\n";
}

TEST_F(LifelinesTest, OneUseLowersCounterBoxAndCountByOneAndSavesOnlyItsBox) {
  startGame();
  for (const Lifeline& l : kLifelines) {
    SCOPED_TRACE(l.button);
    newGame();
    std::vector<std::string> before;
    // All three boxes are read before the press, so a use that also rewrote another lifeline's box
    // would show.
    for (const Lifeline& other : kLifelines) before.push_back(readBox(other.box));
    const int clicks = audio.clicks();
    // Skip takes the label away along with its screen, so a plain pointer could be left dangling.
    // The reference can be tested before it is used.
    const rt::Ref<rt::Text> count(*text(std::string(l.button) + "NumberText"));
    // Remembered now because the button is gone by the time the finger lifts, and the release must
    // still land on the same spot.
    const rt::Rect place = find(l.button)->bounds();
    down(l.button);
    EXPECT_EQ(audio.clicks(), clicks + 1);
    EXPECT_EQ(state.lifelinesLeft[l.button], l.startsAt - 1);
    EXPECT_EQ(readBox(l.box), boxText(l.box, l.startsAt - 1));
    for (std::size_t k = 0; k < 3; ++k) {
      // Rows are told apart by address, which works because `l` refers to the table's own element
      // and is not a copy.
      if (&kLifelines[k] != &l) {
        EXPECT_EQ(readBox(kLifelines[k].box), before[k]) << "untouched";
      }
    }
    if (screen() == "ques1") {  // skip has already left, its count with the screen
      ASSERT_TRUE(count);
      EXPECT_EQ(count->text, std::to_string(l.startsAt - 1));
    }
    EXPECT_EQ(find(l.button), nullptr) << "used once per visit";
    engine.touch(rt::TouchPhase::Ended, place.centerX(), place.centerY());  // does nothing more
    settle();
    EXPECT_EQ(state.lifelinesLeft[l.button], l.startsAt - 1);
    EXPECT_EQ(screen(), l.screenAfter);
    EXPECT_FALSE(promptOpen());
    EXPECT_TRUE(std::find(console.lines.begin(), console.lines.end(), "buy now") ==
                console.lines.end());
  }
}

TEST_F(LifelinesTest, AtZeroEachPrintsBuyNowOpensThePromptAndChangesNothing) {
  startGame();
  for (const Lifeline& l : kLifelines) {
    SCOPED_TRACE(l.button);
    newGame();
    state.lifelinesLeft[l.button] = 0;
    // Written without the line break that the game's own saves end in. Even saving the same zero
    // again would therefore change the text and fail the check below.
    writeBox(l.box, "{\"" + std::string(l.box) + "\":0}");
    // The label was made before the counter was set to zero, so it is compared with its own
    // earlier text and not with "0".
    const std::string shown = text(std::string(l.button) + "NumberText")->text;
    bool openWhenPrinted = false;
    // Notes whether the prompt was already open at the moment of printing, which is the only way
    // to tell the two orders apart afterwards. It captures a local by reference, so it is cleared
    // right after the press.
    console.onLine = [&](std::string_view) { openWhenPrinted = promptOpen(); };
    const int clicks = audio.clicks();
    const std::size_t lines = console.lines.size();
    down(l.button);
    console.onLine = nullptr;
    EXPECT_EQ(audio.clicks(), clicks + 1);
    // Only the lines printed since the press are compared, so this also proves that "buy now" came
    // once and alone.
    EXPECT_EQ(std::vector<std::string>(console.lines.begin() + static_cast<long>(lines),
                                       console.lines.end()),
              std::vector<std::string>{"buy now"});
    EXPECT_EQ(openWhenPrinted, std::string(l.button) == "hint") << "hint opens the prompt first";
    EXPECT_TRUE(promptOpen());
    EXPECT_EQ(state.lifelinesLeft[l.button], 0);
    EXPECT_EQ(readBox(l.box), "{\"" + std::string(l.box) + "\":0}") << "not written";
    EXPECT_EQ(text(std::string(l.button) + "NumberText")->text, shown);
    EXPECT_NE(find(l.button), nullptr) << "the button stays";
    up(l.button);
    settle();
    EXPECT_EQ(screen(), "ques1");
    EXPECT_EQ(answersShown(), 4);
    EXPECT_EQ(findText(entry().hintText), nullptr);
    tap("cancel");
    down(l.button);  // and can be pressed again
    EXPECT_TRUE(promptOpen());
    tap("cancel");
  }
}

TEST_F(LifelinesTest, ALifelineAtZeroLooksSpentYetStillOpensThePrompt) {
  startGame();
  // Set before the question is entered, so that its buttons are made with the counter already at
  // zero.
  state.lifelinesLeft["remove"] = 0;
  goQuestion(2);
  EXPECT_LT(find("remove")->alpha, 0.6f);
  EXPECT_LT(find("removeNumberText")->alpha, 1.0f);
  EXPECT_FLOAT_EQ(find("skip")->alpha, 1.0f) << "only the spent one";
  EXPECT_FLOAT_EQ(find("hint")->alpha, 1.0f);
  down("remove");
  EXPECT_TRUE(promptOpen()) << "still pressable";
}

TEST_F(LifelinesTest, ACounterAtOneIsUsedAndTheNextQuestionOffersThePrompt) {
  startGame();
  state.lifelinesLeft["remove"] = 1;
  goQuestion(2);
  // Going from 1 to 0 is still a full use and opens nothing. The prompt comes with the next press,
  // which finds 0.
  down("remove");
  EXPECT_EQ(state.lifelinesLeft["remove"], 0);
  EXPECT_EQ(readBox("removes"), boxText("removes", 0));
  EXPECT_FALSE(promptOpen());
  goQuestion(3);
  EXPECT_EQ(text("removeNumberText")->text, "0");
  down("remove");
  EXPECT_TRUE(promptOpen());
  EXPECT_EQ(answersShown(), 4);
}

TEST_F(LifelinesTest, RemoveTakesTheMarkedWrongAnswerOnEveryEntry) {
  startGame();
  for (int n = 1; n <= 50; ++n) {
    go("next");  // which drops every question screen, as between questions in a game
    goQuestion(n);
    // Topped up for every question, since ten uses would not last for fifty. It also makes the
    // saved value 4 each time.
    state.lifelinesLeft["remove"] = 5;
    const QuestionEntry& e = bank.entry(n);
    std::vector<rt::Rect> places;
    // Taken before the removal, to show that the remaining answers do not move into the gap. Slots
    // count from 1, so slot 3 is at index 2.
    for (int slot = 1; slot <= 4; ++slot) places.push_back(answer(slot)->bounds());
    down("remove");
    ASSERT_EQ(answersShown(), 3) << n;
    EXPECT_EQ(answer(e.removedAnswer), nullptr) << n;
    EXPECT_EQ(find("answer" + std::to_string(e.removedAnswer) + "Text"), nullptr) << n;
    EXPECT_NE(answer(e.correctAnswer), nullptr) << n;
    for (int slot = 1; slot <= 4; ++slot) {
      if (slot == e.removedAnswer) continue;
      EXPECT_EQ(answer(slot)->bounds(), places[static_cast<std::size_t>(slot - 1)]) << n;
      EXPECT_NE(find("answer" + std::to_string(slot) + "Text"), nullptr) << n;
    }
    EXPECT_EQ(readBox("removes"), boxText("removes", 4)) << n;
  }
}

TEST_F(LifelinesTest, HintShowsItsTextAtAQuarterPlusItsOffset) {
  startGame();
  for (int n : {1, 9, 10}) {
    goQuestion(n);
    const QuestionEntry& e = bank.entry(n);
    down("hint");
    rt::Text* hint = findText(e.hintText);
    ASSERT_NE(hint, nullptr) << n;
    EXPECT_EQ(hint->font, "marker felt");
    EXPECT_EQ(hint->size, 40);
    EXPECT_EQ(hint->color, styles::kHintText);
    EXPECT_FLOAT_EQ(hint->x, game().w / 2);
    // Entry 9 has an offset of 75, so its hint belongs 75 below the quarter line.
    EXPECT_FLOAT_EQ(hint->y, game().h / 4 + static_cast<float>(e.hintOffsetY)) << n;
    EXPECT_EQ(hint->wrapWidth, 0) << "one line";
    EXPECT_GT(hint->y, findText(e.prompt)->y) << "between the question";
    EXPECT_LT(hint->y, answer(1)->y) << "and the first answer";
  }
  // Makes sure that at least one of the entries above has an offset other than zero, or the
  // position check could pass with offsets ignored.
  EXPECT_EQ(bank.entry(9).hintOffsetY, 75);
}

TEST_F(LifelinesTest, RemoveOrHintReopensALostQuestion) {
  startGame();
  for (const char* lifeline : {"remove", "hint"}) {
    SCOPED_TRACE(lifeline);
    newGame();
    const int right = entry().correctAnswer, removed = entry().removedAnswer;
    // Picks a wrong answer that remove will leave in place, so its red can still be checked. With
    // 1 right and 3 removed it is 4; with 4 right and 1 removed it is 2; with 4 and 2 both taken
    // it is 3.
    const int wrong = right != 4 && removed != 4 ? 4 : (right != 2 && removed != 2 ? 2 : 3);
    tap("answer" + std::to_string(wrong));
    ASSERT_NE(find("shade"), nullptr);
    down(lifeline);
    EXPECT_EQ(find("shade"), nullptr);
    EXPECT_EQ(findText("Incorrect Answer!"), nullptr);
    EXPECT_TRUE(question().wasLost()) << "stays set";
    EXPECT_EQ(answer(wrong)->color, styles::kAnswerWrong);
    for (int slot = 1; slot <= 4; ++slot) {
      // After remove one slot is empty, while after hint all four are there, so the same loop
      // serves both.
      if (answer(slot) != nullptr) {
        EXPECT_TRUE(reachable(answer(slot))) << slot;
      }
    }
    if (std::string(lifeline) == "hint") {
      EXPECT_NE(findText(entry().hintText), nullptr) << "shown in the same touch";
    }
    // A question that was lost and re-opened can still be won and moves on as usual.
    tap("answer" + std::to_string(right));
    EXPECT_EQ(screen(), "next");
  }
}

TEST_F(LifelinesTest, RemovingTheRedAnswerTakesItsTintAway) {
  startGame();
  const int removed = entry().removedAnswer;
  // The marked answer is a wrong one, so this loses the question and turns red the very answer
  // that remove then takes.
  tap("answer" + std::to_string(removed));
  down("remove");
  EXPECT_EQ(answer(removed), nullptr);
  EXPECT_EQ(answersShown(), 3);
  for (int slot = 1; slot <= 4; ++slot) {
    if (answer(slot)) {
      EXPECT_EQ(answer(slot)->color, (rt::Color{1, 1, 1, 1})) << slot;
    }
  }
}

TEST_F(LifelinesTest, HintBeforeTheWrongAnswerIsShownAgainWhenRemoveReopens) {
  startGame();
  down("hint");
  rt::Text* hint = findText(entry().hintText);
  // Answer 2 is wrong unless it is the correct one, and then 4 must be wrong.
  tap(entry().correctAnswer == 2 ? "answer4" : "answer2");
  EXPECT_LT(depth(hint), depth(find("shade"))) << "dimmed with the question";
  down("remove");
  EXPECT_EQ(find("shade"), nullptr);
  // Compares the pointer and not just the text: the hint is the same node as before, uncovered and
  // not made again.
  EXPECT_EQ(findText(entry().hintText), hint);
}

TEST_F(LifelinesTest, BothAfterOneWrongAnswerTheSecondOnlyDoesItsOwnWork) {
  startGame();
  tap(entry().correctAnswer == 2 ? "answer4" : "answer2");
  down("hint");
  ASSERT_EQ(find("shade"), nullptr);
  // Hint has already re-opened the question, so remove has only its own answer to take, yet it
  // still costs one use.
  down("remove");
  EXPECT_EQ(answersShown(), 3);
  EXPECT_NE(findText(entry().hintText), nullptr);
  EXPECT_EQ(state.lifelinesLeft["hint"], 49);
  EXPECT_EQ(state.lifelinesLeft["remove"], 9);
  for (int slot = 1; slot <= 4; ++slot) {
    if (answer(slot)) {
      EXPECT_TRUE(answer(slot)->enabled) << slot;
    }
  }
  // Only the two used buttons are gone, so skip can still be used on this visit.
  EXPECT_NE(find("skip"), nullptr);
  EXPECT_EQ(find("remove"), nullptr);
  EXPECT_EQ(find("hint"), nullptr);
}

}  // namespace
}  // namespace kestrand::testing
