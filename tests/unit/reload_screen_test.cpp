// The reload screen: "Loading..." for 400 ms, then the question in `level` built afresh.
#include <algorithm>
#include <string>

#include "screens/styles.h"
#include "tests/support/quiz_fixture.h"

namespace kestrand::testing {
namespace {

class ReloadScreenTest : public QuizFixture {
 protected:
  // Counts the console lines that are exactly "restart", which shows how often the reload timer
  // has fired.
  int restarts() {
    return static_cast<int>(std::count(console.lines.begin(), console.lines.end(), "restart"));
  }
};

TEST_F(ReloadScreenTest, ShowsItsCardInOrder) {
  launch();
  go("sceneRestart");
  const Picture seen = look();
  EXPECT_EQ(seen.outline(), (std::vector<std::string>{"image env1.jpg", "image sorvel5.jpg", "rect",
                                                      "text Loading..."}));
  EXPECT_EQ(seen.image("env1.jpg").bounds, contentArea());
  EXPECT_EQ(seen.image("sorvel5.jpg").bounds, contentArea());
  EXPECT_LT(seen.image("sorvel5.jpg").alpha, 0.5f) << "a faint portrait";
  // The card has no text or file name to look it up by, so it is taken by position: third in the
  // outline checked above.
  const Seen& card = seen.drawn()[2];
  const Seen& loading = seen.text("Loading...");
  EXPECT_EQ(card.tint, styles::kPanel);
  EXPECT_LT(card.alpha, 1) << "see-through";
  EXPECT_FLOAT_EQ(card.bounds.centerX(), game().w / 2);
  EXPECT_LT(card.bounds.centerY(), game().h / 2) << "a little above the middle";
  EXPECT_TRUE(within(loading.bounds, card.bounds)) << "the words on the card";
  EXPECT_EQ(loading.font, "chalkduster");
  EXPECT_EQ(loading.tint, styles::kOnPanel);
}

// Spoils question 7 first, then follows the reload in time. At 390 ms nothing has happened, by 410
// ms the restart is logged, at 440 ms the fade still shows this screen, and by 560 ms the question
// is back.
TEST_F(ReloadScreenTest, ReopensTheQuestionInLevelFromScratch) {
  startGame();
  goQuestion(7);
  state.lifelinesLeft["hint"] = 12;
  tap(entry().correctAnswer == 1 ? "answer2" : "answer1");
  down("remove");
  down("hint");
  go("sceneRestart");
  EXPECT_EQ(state.level, 7);
  EXPECT_FALSE(engine.screens().isLoaded("ques7"));

  advance(390);
  EXPECT_EQ(restarts(), 0);
  EXPECT_NE(findText("Loading..."), nullptr);
  advance(20);
  EXPECT_EQ(restarts(), 1);
  advance(30);
  EXPECT_EQ(screen(), "sceneRestart") << "fading out";
  advance(120);  // the fade's halves start on frame steps
  EXPECT_EQ(screen(), "ques7");
  EXPECT_TRUE(engine.settled());

  EXPECT_EQ(answersShown(), 4);
  for (const char* name : {"skip", "remove", "hint"}) EXPECT_NE(find(name), nullptr) << name;
  EXPECT_EQ(find("shade"), nullptr);
  EXPECT_EQ(findText(entry().hintText), nullptr);
  // The reload rebuilds the screen but refunds nothing: the hint went from 12 to 11 and remove
  // from 10 to 9.
  EXPECT_EQ(text("hintNumberText")->text, "11") << "the counters as they stand";
  EXPECT_EQ(text("removeNumberText")->text, "9");
  EXPECT_FALSE(question().wasLost());
  EXPECT_EQ(restarts(), 1);
}

// The timer still fires and logs its line when no level is set, but no question opens and the
// screen simply stays.
TEST_F(ReloadScreenTest, WithLevelUnsetItStaysOnLoading) {
  launch();
  ASSERT_FALSE(state.level.has_value());
  go("sceneRestart");
  advance(2000);
  EXPECT_EQ(restarts(), 1);
  EXPECT_EQ(screen(), "sceneRestart");
  EXPECT_NE(findText("Loading..."), nullptr);
}

TEST_F(ReloadScreenTest, DropsTheResultsScreenAndIsBuiltAgainAfterAQuestion) {
  startGame();
  go("next");
  ASSERT_TRUE(engine.screens().isLoaded("next"));
  go("sceneRestart");
  EXPECT_FALSE(engine.screens().isLoaded("next"));
  // Long enough for the 400 ms wait and the fade that follows.
  advance(600);
  ASSERT_EQ(screen(), "ques1");
  EXPECT_FALSE(engine.screens().isLoaded("sceneRestart")) << "the question removed it";
  go("sceneRestart");
  // Four children match the four layers of the outline, so the second visit has not added its
  // layers to old ones.
  EXPECT_EQ(engine.screens().current()->view().children().size(), 4u) << "created again";
  advance(600);
  EXPECT_EQ(screen(), "ques1");
  EXPECT_EQ(restarts(), 2);
}

}  // namespace
}  // namespace kestrand::testing
