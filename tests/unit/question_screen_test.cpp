// The question screen: what it shows from its entry, the answers, the wrong-answer overlay and a
// fresh start on every visit.
#include <string>
#include <vector>

#include "screens/question_layout.h"
#include "screens/styles.h"
#include "tests/support/quiz_fixture.h"

namespace kestrand::testing {
namespace {

using QuestionScreenTest = QuizFixture;

// Builds the expected drawing list from the first entry's own data, then checks positions piece by
// piece. The list holds 18 strings: 4 for the backdrop, portrait, counter and prompt, 2 for each
// of the 4 answers and 2 for each of the 3 lifelines. The vectors are compared element by element,
// so a change in drawing order fails as surely as a missing item.
TEST_F(QuestionScreenTest, ShowsItsEntryInOrderWithinTheContentArea) {
  startGame();
  EXPECT_EQ(state.level, 1);
  EXPECT_FALSE(engine.screens().isLoaded("start")) << "a new game on the next title visit";
  const QuestionEntry& e = entry();
  const Picture seen = look();
  std::vector<std::string> expected = {"image env1.jpg", "image sorvel1.jpg", "text 1/50",
                                       "text " + e.prompt};
  for (int slot = 1; slot <= 4; ++slot) {
    expected.push_back("image template.png");
    expected.push_back("text " + e.answers[static_cast<std::size_t>(slot - 1)]);
  }
  for (const char* lifeline : {"skips.png", "removes.png", "hints.png"}) {
    expected.push_back(std::string("image ") + lifeline);
    // The first letter of the file name picks the count: "hints.png" starts with h and gets 50,
    // while the skip and remove pictures get 10.
    expected.push_back(std::string("text ") + (lifeline[0] == 'h' ? "50" : "10"));
  }
  EXPECT_EQ(seen.outline(), expected);

  EXPECT_EQ(seen.image("env1.jpg").bounds, contentArea());
  EXPECT_EQ(seen.image("sorvel1.jpg").bounds, contentArea());
  EXPECT_LT(seen.image("sorvel1.jpg").alpha, 1) << "the stage shows through the portrait";

  const Seen& progress = seen.text("1/50");
  EXPECT_LT(progress.bounds.x, 40) << "top-left corner";
  EXPECT_LT(progress.bounds.y + progress.bounds.height, 60);

  const Seen& prompt = seen.text(e.prompt);
  EXPECT_EQ(prompt.size, e.promptFontSize);
  EXPECT_EQ(prompt.tint, styles::kQuestionText);
  EXPECT_FLOAT_EQ(prompt.bounds.centerX(), game().w / 2);
  // Both texts sit near the top, so a long prompt in a large size could run into the counter. This
  // check guards that corner.
  EXPECT_FALSE(overlap(prompt.bounds, progress.bounds));
  EXPECT_LT(prompt.bounds.centerY(), game().h / 4) << "near the top";

  // Four answers down the middle, evenly spaced, each labelled in red in its own size.
  rt::Rect above = prompt.bounds;
  // Top edges are gathered in slot order so the gaps can be compared once the loop is done.
  std::vector<float> tops;
  for (int slot = 1; slot <= 4; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    const Seen& button = seen.named("answer" + std::to_string(slot));
    const Seen& label = seen.named("answer" + std::to_string(slot) + "Text");
    EXPECT_EQ(button.image, "template.png");
    EXPECT_FLOAT_EQ(button.bounds.centerX(), game().w / 2);
    EXPECT_TRUE(within(button.bounds, contentArea()));
    // The rectangle above starts as the prompt and becomes the button just checked, so slot 1 is
    // held against the prompt and slot 3 against slot 2. After the loop it holds slot 4, which the
    // lifeline checks rely on.
    EXPECT_GT(button.bounds.y, above.y + above.height) << "below what is above it";
    EXPECT_EQ(button.bounds.width, seen.named("answer1").bounds.width) << "one size for all";
    EXPECT_EQ(button.bounds.height, seen.named("answer1").bounds.height);
    above = button.bounds;
    tops.push_back(button.bounds.y);
    EXPECT_EQ(label.text, e.answers[i]);
    EXPECT_EQ(label.size, e.answerFontSizes[i]);
    EXPECT_EQ(label.tint, styles::kAnswerLabel);
    // A greater depth means drawn later. With the order reversed the plate would hide its own
    // label.
    EXPECT_GT(label.depth, button.depth) << "drawn over its button";
    EXPECT_FLOAT_EQ(label.bounds.centerX(), button.bounds.centerX());
    EXPECT_FLOAT_EQ(label.bounds.centerY(), button.bounds.centerY());
  }
  // The gap checks index up to tops[3], so a wrong size must stop the test here.
  ASSERT_EQ(tops.size(), 4u);
  EXPECT_FLOAT_EQ(tops[2] - tops[1], tops[1] - tops[0]) << "evenly spaced";
  EXPECT_FLOAT_EQ(tops[3] - tops[2], tops[1] - tops[0]) << "evenly spaced";
  // The hint is not on screen yet, so its line is worked out from the entry: a quarter of the
  // height plus hintOffsetY. The 24 on top keeps the first button clear of the text that may
  // appear there.
  EXPECT_GT(tops[0], game().h / 4 + static_cast<float>(e.hintOffsetY) + 24)
      << "below the hint line";

  // The lifelines in one row under the answers, skip, remove, hint, each with its count under it.
  const char* names[] = {"skip", "remove", "hint"};
  const char* counts[] = {"10", "10", "50"};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    const Seen& button = seen.named(names[k]);
    const Seen& count = seen.named(std::string(names[k]) + "NumberText");
    EXPECT_GT(button.bounds.y, above.y + above.height) << "below the answers";
    EXPECT_EQ(button.bounds.y, seen.named("skip").bounds.y) << "one row";
    if (k > 0) {
      EXPECT_GT(button.bounds.x, seen.named(names[k - 1]).bounds.x + button.bounds.width);
    }
    EXPECT_EQ(count.text, counts[k]);
    EXPECT_FLOAT_EQ(count.bounds.centerX(), button.bounds.centerX());
    EXPECT_GE(count.bounds.y, button.bounds.y + button.bounds.height) << "under its button";
    EXPECT_TRUE(within(button.bounds, contentArea()));
    EXPECT_TRUE(within(count.bounds, contentArea()));
  }
  for (const Seen& drawn : seen.drawn()) {
    if (drawn.type == "text") {
      EXPECT_EQ(drawn.font, "marker felt") << drawn.text;
    }
  }
}

// Goes through the results screen before each question, because entering it discards the question
// screens. Each of the 50 is therefore built anew, including question 1, which startGame has
// already opened.
TEST_F(QuestionScreenTest, EveryEntryShowsItsOwnNumberPortraitAndSizes) {
  startGame();
  for (int n = 1; n <= 50; ++n) {
    go("next");
    goQuestion(n);
    ASSERT_EQ(screen(), "ques" + std::to_string(n));
    const QuestionEntry& e = bank.entry(n);
    EXPECT_EQ(state.level, n);
    EXPECT_NE(findText(std::to_string(n) + "/50"), nullptr) << n;
    ASSERT_NE(findImage(e.portraitImage), nullptr) << n;
    // This portrait belongs to the results screen just left, so finding it here would mean that
    // screen's picture is still showing.
    EXPECT_EQ(findImage("sorvel5.jpg"), nullptr) << n;
    for (int slot = 1; slot <= 4; ++slot) {
      EXPECT_EQ(text("answer" + std::to_string(slot) + "Text")->size,
                e.answerFontSizes[static_cast<std::size_t>(slot - 1)])
          << n << " slot " << slot;
    }
    EXPECT_EQ(findText(e.prompt)->size, e.promptFontSize) << n;
  }
}

// The expected values are written out here instead of being read from the bank, so a changed entry
// fails even when the screen draws faithfully what the bank holds. Entry 22 mixes sizes, 50 for
// slots 1 and 3 and 45 for slots 2 and 4, which would expose a screen that used one size for all
// its answers.
TEST_F(QuestionScreenTest, EdgeEntriesDrawTheirOwnValues) {
  startGame();
  struct Case {
    int number;
    const char* portrait;
    std::vector<float> sizes;
  };
  for (const Case& c :
       {Case{3, "sorvel3.jpg", {50, 50, 50, 50}}, Case{9, "sorvel1.jpg", {55, 55, 55, 55}},
        Case{22, "sorvel2.jpg", {50, 45, 50, 45}}, Case{50, "sorvel2.jpg", {50, 50, 50, 50}}}) {
    goQuestion(c.number);
    EXPECT_NE(findImage(c.portrait), nullptr) << c.number;
    for (int slot = 1; slot <= 4; ++slot) {
      EXPECT_EQ(text("answer" + std::to_string(slot) + "Text")->size,
                c.sizes[static_cast<std::size_t>(slot - 1)])
          << c.number << " slot " << slot;
    }
  }
}

TEST_F(QuestionScreenTest, TouchDownTintsAndClicksReleaseDecides) {
  startGame();
  const int right = entry().correctAnswer;
  // Picks a slot sure to be wrong: with the right answer in slot 1 it gives 2, with the right
  // answer in slot 3 it gives 1.
  const int wrong = right == 1 ? 2 : 1;
  const std::string rightName = "answer" + std::to_string(right);
  const std::string wrongName = "answer" + std::to_string(wrong);

  down(wrongName);
  EXPECT_EQ(answer(wrong)->color, styles::kAnswerWrong);
  EXPECT_EQ(audio.clicks(), 2) << "Start, then the answer";
  engine.cancelTouch();  // the touch is lost (the window lost focus): nothing decided
  settle();
  EXPECT_EQ(find("shade"), nullptr);
  EXPECT_EQ(answer(wrong)->color, styles::kAnswerWrong) << "the tint stays";

  // Pressing another answer after the lost touch shows that the cancelled press has not locked the
  // question.
  down(rightName);
  EXPECT_EQ(answer(right)->color, styles::kAnswerRight);
  // Touch-down has tinted the button but must not lead on. The screen changes after the release
  // below.
  EXPECT_EQ(screen(), "ques1");
  up(rightName);
  settle();
  EXPECT_EQ(screen(), "next");
  EXPECT_TRUE(state.questionCounts) << "a right answer leaves the flag alone";
}

// The plate's rim and the curve of its corners reach this far in from its left edge.
constexpr float kPlateCorner = 29;

// Checks the mark's place on a wrong plate, then on the right one, and last that removing an
// answer takes its own mark and leaves the other. Both presses are cancelled, so the question
// stays open and the remove lifeline can still be used in its ordinary state.
TEST_F(QuestionScreenTest, AHeldAnswerGetsACheckOrACrossOnItsPlateClearOfItsCorners) {
  startGame();
  const QuestionEntry& e = entry();
  const int wrong = e.removedAnswer;  // remove will take it, and its mark with it
  const std::string wrongName = "answer" + std::to_string(wrong);
  down(wrongName);
  rt::Node* cross = findImage("cross.png");
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(findImage("check.png"), nullptr);
  // The rectangles are copied by value, because the mark's position is needed again for the second
  // press and should not depend on the cross node.
  const rt::Rect plate = answer(wrong)->bounds(), mark = cross->bounds();
  EXPECT_GE(mark.x, plate.x + kPlateCorner) << "on the flat of the plate, past its corner";
  EXPECT_LT(mark.x + mark.width, plate.x + plate.width / 4) << "at its left end, off its label";
  EXPECT_GT(mark.y, plate.y);
  EXPECT_LT(mark.y + mark.height, plate.y + plate.height);
  engine.cancelTouch();
  settle();

  // The right answer pressed where its mark lies: the mark takes no touch of its own.
  const rt::Rect rightPlate = answer(e.correctAnswer)->bounds();
  // The touch combines the column of the cross with the row of the right plate, which is where the
  // check will appear.
  engine.touch(rt::TouchPhase::Began, mark.centerX(), rightPlate.centerY());
  rt::Node* check = findImage("check.png");
  ASSERT_NE(check, nullptr);
  EXPECT_FLOAT_EQ(check->bounds().centerX(), mark.centerX()) << "the same place on every plate";
  engine.cancelTouch();
  settle();

  down("remove");  // acts on touch-down
  settle();
  EXPECT_EQ(answer(wrong), nullptr);
  EXPECT_EQ(findImage("cross.png"), nullptr) << "the mark goes with its answer";
  EXPECT_NE(findImage("check.png"), nullptr);
}

// Once a wrong answer is pressed, lifting the finger decides it wherever the finger is. A
// cancelled touch, by contrast, decides nothing. Without this rule a player could press, see the
// red tint and slide away at no cost.
TEST_F(QuestionScreenTest, AWrongAnswerSlidOffBeforeTheReleaseIsStillReleased) {
  startGame();
  const int wrong = entry().correctAnswer == 1 ? 2 : 1;
  down("answer" + std::to_string(wrong));
  engine.touch(rt::TouchPhase::Moved, 5, 5);
  engine.touch(rt::TouchPhase::Ended, 5, 5);  // lifted far from the button: no free look
  settle();
  EXPECT_NE(find("shade"), nullptr);
  EXPECT_FALSE(state.questionCounts);
}

// Checks the overlay as a layer between two groups: answers, prompt and hint lie below the shade,
// while the lost text, the remaining lifelines and the counts lie above it. Depth alone would not
// stop a touch, so reachability and the enabled flag are checked as well.
TEST_F(QuestionScreenTest, WrongReleaseCoversTheQuestionButNotTheLifelines) {
  startGame();
  down("hint");  // a hint shown before the wrong answer is dimmed with the question
  const int wrong = entry().correctAnswer == 1 ? 2 : 1;
  tap("answer" + std::to_string(wrong));

  EXPECT_EQ(screen(), "ques1");
  EXPECT_TRUE(question().wasLost());
  EXPECT_FALSE(state.questionCounts);
  rt::Node* shade = find("shade");
  ASSERT_NE(shade, nullptr);
  EXPECT_EQ(shade->kind(), rt::Node::Kind::RoundRect);
  // The shade is inset by 50 at the left and right and by 20 at the top and bottom. In a game 800
  // wide and 1200 high it would measure 700 by 1160.
  EXPECT_EQ(shade->bounds(), (rt::Rect{50, 20, game().w - 100, game().h - 40}));
  EXPECT_EQ(shade->color, styles::kShade);
  EXPECT_FLOAT_EQ(shade->alpha, 0.7f);

  rt::Text* lost = findText("Incorrect Answer!");
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->color, styles::kLostText);
  EXPECT_EQ(lost->size, 65);
  EXPECT_FLOAT_EQ(lost->x, game().w / 2);
  EXPECT_GT(lost->y, game().h / 2);
  EXPECT_GT(depth(lost), depth(shade));

  for (const char* under : {"answer1", "answer4Text"}) {
    EXPECT_LT(depth(find(under)), depth(shade)) << under;
  }
  EXPECT_LT(depth(findText(entry().hintText)), depth(shade));
  EXPECT_LT(depth(findText(entry().prompt)), depth(shade));
  // The list has the hint's count but not its button, which this test has already pressed.
  for (const char* above :
       {"skip", "remove", "skipNumberText", "removeNumberText", "hintNumberText"}) {
    EXPECT_GT(depth(find(above)), depth(shade)) << above;
  }
  EXPECT_TRUE(reachable(find("skip")));
  EXPECT_TRUE(reachable(find("remove")));
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_FALSE(answer(slot)->enabled) << slot;
    EXPECT_FALSE(reachable(answer(slot))) << slot;
  }
  // Even the right answer must do nothing under the shade, or a lost question could still be won
  // by a second guess.
  tap("answer" + std::to_string(entry().correctAnswer));
  EXPECT_EQ(screen(), "ques1") << "only a lifeline leads on";
}

// Skip acts on touch-down and needs no release, even over a lost question. It still costs one,
// taking the count from 10 to 9.
TEST_F(QuestionScreenTest, SkipStillLeadsOnFromALostQuestion) {
  startGame();
  tap(entry().correctAnswer == 1 ? "answer2" : "answer1");
  ASSERT_NE(find("shade"), nullptr);
  down("skip");
  settle();
  EXPECT_EQ(screen(), "next");
  EXPECT_EQ(state.lifelinesLeft["skip"], 9);
}

// Loses the question twice, re-opening it first with remove and then with hint, and finally
// answers it. This shows that the overlay can come and go repeatedly and that each re-opening lets
// answers be pressed again.
TEST_F(QuestionScreenTest, ASecondWrongAnswerAfterReopeningCoversItAgain) {
  startGame();
  const int right = entry().correctAnswer, removed = entry().removedAnswer;
  int wrong1 = 0, wrong2 = 0;
  for (int slot = 1; slot <= 4; ++slot) {
    // Leaves out the right slot and the one that remove takes away, so both remaining slots are
    // wrong and still there after the lifeline. With right 1 and removed 3, wrong1 becomes 2 and
    // wrong2 becomes 4.
    if (slot == right || slot == removed) continue;
    (wrong1 == 0 ? wrong1 : wrong2) = slot;
  }
  tap("answer" + std::to_string(wrong1));
  down("remove");
  EXPECT_EQ(find("shade"), nullptr);
  EXPECT_EQ(answer(wrong1)->color, styles::kAnswerWrong) << "still red after re-opening";
  // The first wrong answer cleared this flag. Setting it by hand lets the later check prove that
  // the second wrong answer clears it too.
  state.questionCounts = true;
  tap("answer" + std::to_string(wrong2));
  EXPECT_NE(find("shade"), nullptr);
  EXPECT_NE(findText("Incorrect Answer!"), nullptr);
  EXPECT_TRUE(question().wasLost());
  EXPECT_FALSE(state.questionCounts);
  EXPECT_FALSE(answer(right)->enabled);
  down("hint");
  EXPECT_EQ(find("shade"), nullptr) << "the hint takes the new overlay away";
  tap("answer" + std::to_string(right));
  EXPECT_EQ(screen(), "next");
}

// Leaves the question in as used a state as possible, lost, with lifelines spent and a hint shown,
// then starts a new game and expects no trace of it.
TEST_F(QuestionScreenTest, EveryVisitStartsAfreshAlsoInALaterGame) {
  startGame();
  tap(entry().correctAnswer == 1 ? "answer2" : "answer1");
  down("remove");
  down("hint");
  // This wrong slot differs from the first one: with right 1 the taps go to 2 and then 3, with
  // right 3 to 1 and then 2.
  tap(entry().correctAnswer == 3 ? "answer2" : "answer3");
  go("start");  // a later game
  tap("start");
  ASSERT_EQ(screen(), "ques1");
  EXPECT_EQ(answersShown(), 4);
  for (int slot = 1; slot <= 4; ++slot) {
    // White is the untinted colour, so this shows that the red left by a wrong press is gone.
    EXPECT_EQ(answer(slot)->color, (rt::Color{1, 1, 1, 1})) << slot;
    EXPECT_TRUE(answer(slot)->enabled) << slot;
  }
  for (const char* name : {"skip", "remove", "hint"}) EXPECT_NE(find(name), nullptr) << name;
  EXPECT_EQ(find("shade"), nullptr);
  EXPECT_EQ(findText("Incorrect Answer!"), nullptr);
  EXPECT_EQ(findText(entry().hintText), nullptr);
  EXPECT_FALSE(question().wasLost());
  EXPECT_EQ(text("hintNumberText")->text, "50") << "the new game's counters";
}

// The results screen normally stays loaded between visits, but entries 5 and 9 drop it on opening.
// Their neighbours 4 and 6 are there to catch a rule applied one question too early or too late.
TEST_F(QuestionScreenTest, OnlyMarkedEntriesDiscardTheResultsScreen) {
  startGame();
  for (const auto& [number, discards] :
       std::vector<std::pair<int, bool>>{{4, false}, {5, true}, {6, false}, {9, true}}) {
    go("next");
    // Confirms the screen is loaded beforehand, so that its absence afterwards can be put down to
    // the question.
    ASSERT_TRUE(engine.screens().isLoaded("next"));
    goQuestion(number);
    EXPECT_EQ(engine.screens().isLoaded("next"), !discards) << number;
  }
}

// The counter text is filled in when the screen is built and does not follow the state. Code that
// changes a count during a visit must therefore update the text as well.
TEST_F(QuestionScreenTest, ShownCountsAreTheScreensOwnCopies) {
  startGame();
  state.lifelinesLeft["skip"] =
      3;  // changed behind the screen's back: not shown until the next visit
  EXPECT_EQ(text("skipNumberText")->text, "10");
  goQuestion(2);
  EXPECT_EQ(text("skipNumberText")->text, "3");
}

}  // namespace
}  // namespace kestrand::testing

namespace kestrand::testing {
namespace {

// Calls the layout functions directly, without a fixture, so shapes other than the fixture's can
// be tried. At a width of 800, a height of 1200 is 3:2, 1600 is 2:1 and 2000 is 5:2.
TEST(QuestionLayoutTest, IncorrectAnswerStandsInTheLowerHalfOnEveryScreenShape) {
  // 800 wide from 3:2 to 20:9 and beyond.
  for (float h : {1200.f, 1280.f, 1334.f, 1423.f, 1600.f, 1734.f, 1778.f, 2000.f}) {
    const float y = question_layout::lostTextY(h);
    EXPECT_GT(y, h / 2) << h;
    // Half the lifeline size is taken off the row's centre to get its top edge, which the text's
    // position must stay above.
    EXPECT_LT(y, question_layout::lifelineY(h) - question_layout::kLifelineSize / 2) << h;
  }
}

}  // namespace
}  // namespace kestrand::testing
