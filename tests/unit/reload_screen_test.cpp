// The reload screen: "Loading..." for 400 ms, then the question in `level` built afresh.
#include <algorithm>
#include <string>

#include "tests/unit/quiz_fixture.h"

namespace kestrand::testing {
namespace {

class ReloadScreenTest : public QuizFixture {
 protected:
  int restarts() {
    return static_cast<int>(std::count(console.lines.begin(), console.lines.end(), "restart"));
  }
};

TEST_F(ReloadScreenTest, ShowsItsCardInOrder) {
  launch();
  go("sceneRestart");
  const auto& view = engine.screens().current()->view().children();
  ASSERT_EQ(view.size(), 4u);
  const auto& env = static_cast<const rt::Image&>(*view[0]);
  const auto& portrait = static_cast<const rt::Image&>(*view[1]);
  EXPECT_EQ(env.file, "env1.jpg");
  EXPECT_EQ(env.bounds(), (rt::Rect{0, 0, game().w, game().h}));
  EXPECT_EQ(portrait.file, "sorvel5.jpg");
  EXPECT_EQ(portrait.bounds(), (rt::Rect{0, 0, game().w, game().h}));
  EXPECT_FLOAT_EQ(portrait.alpha, 0.2f);
  const auto& card = static_cast<const rt::RoundRect&>(*view[2]);
  EXPECT_EQ(card.kind(), rt::Node::Kind::RoundRect);
  EXPECT_EQ(card.bounds(), (rt::Rect{game().w / 2 - 250, game().h / 2 - 32 - 50, 500, 100}));
  EXPECT_EQ(card.radius, 35);
  EXPECT_EQ(card.color, (rt::Color{0, 0, 0, 1}));
  EXPECT_FLOAT_EQ(card.alpha, 0.5f);
  const auto& loading = static_cast<const rt::Text&>(*view[3]);
  EXPECT_EQ(loading.text, "Loading...");
  EXPECT_EQ(loading.font, "chalkduster");
  EXPECT_EQ(loading.size, 70);
  EXPECT_FLOAT_EQ(loading.x, game().w / 2);
  EXPECT_FLOAT_EQ(loading.y, game().h / 2 - 35);
}

TEST_F(ReloadScreenTest, ReopensTheQuestionInLevelFromScratch) {
  startGame();
  goQuestion(7);
  state.hintsLeft = 12;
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
  EXPECT_EQ(text("hintNumberText")->text, "11") << "the counters as they stand";
  EXPECT_EQ(text("removeNumberText")->text, "9");
  EXPECT_FALSE(question().wasLost());
  EXPECT_EQ(restarts(), 1);
}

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
  advance(600);
  ASSERT_EQ(screen(), "ques1");
  EXPECT_FALSE(engine.screens().isLoaded("sceneRestart")) << "the question removed it";
  go("sceneRestart");
  EXPECT_EQ(engine.screens().current()->view().children().size(), 4u) << "created again";
  advance(600);
  EXPECT_EQ(screen(), "ques1");
  EXPECT_EQ(restarts(), 2);
}

}  // namespace
}  // namespace kestrand::testing
