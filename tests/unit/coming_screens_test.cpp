// The screen a screen hands the engine as the one most likely to come next: its still part is
// exactly what that screen's first frames show, its entered part what its entry adds, placed as
// the entry places it, and building it changes nothing (no screen made, no line written, nothing
// drawn at random).
#include <sstream>
#include <string>
#include <vector>

#include "screens/cheers.h"
#include "screens/question_screen.h"
#include "screens/results_screen.h"
#include "tests/support/quiz_fixture.h"

namespace kestrand::testing {
namespace {

// Every leaf as it looks, bottom-up, its place included.
std::vector<std::string> looksOf(const rt::Group& group, float ox = 0, float oy = 0) {
  std::vector<std::string> out;
  for (const auto& child : group.children()) {
    const rt::Node& n = *child;
    if (n.discarded()) continue;
    if (n.kind() == rt::Node::Kind::Group) {
      for (auto& s : looksOf(static_cast<const rt::Group&>(n), ox + n.x, oy + n.y)) {
        out.push_back(std::move(s));
      }
      continue;
    }
    std::ostringstream s;
    const bool text = n.kind() == rt::Node::Kind::Text;
    s << static_cast<int>(n.kind()) << " a" << n.alpha << " v" << n.visible << " c" << n.color.r
      << "," << n.color.g << "," << n.color.b << "," << n.color.a << " " << n.width << "x"
      << n.height << " at " << ox + n.x << "," << oy + n.y << " scale " << n.scaleX << ","
      << n.scaleY;
    if (n.kind() == rt::Node::Kind::Image) {
      const auto& image = static_cast<const rt::Image&>(n);
      s << " " << image.file << " fit" << static_cast<int>(image.fit);
    } else if (text) {
      const auto& t = static_cast<const rt::Text&>(n);
      s << " '" << t.text << "' " << t.font << " " << t.size << " wrap" << t.wrapWidth << " align"
        << static_cast<int>(t.align) << " inset" << t.inset << " outline" << t.outline;
    } else if (n.kind() == rt::Node::Kind::RoundRect) {
      const auto& r = static_cast<const rt::RoundRect&>(n);
      s << " r" << r.radius << " border" << r.borderWidth;
    }
    out.push_back(s.str());
  }
  return out;
}

std::vector<std::string> slice(const std::vector<std::string>& all, std::size_t from,
                               std::size_t to) {
  return {all.begin() + static_cast<long>(std::min(from, all.size())),
          all.begin() + static_cast<long>(std::min(to, all.size()))};
}

class ComingScreensTest : public QuizFixture {
 protected:
  // The coming screen the engine holds, built now as a backend would build it.
  rt::ComingScreen built() const {
    const auto& build = engine.screens().comingPreview();
    return build ? (*build)() : rt::ComingScreen{};
  }
  // The current screen's leaves.
  std::vector<std::string> shown() { return looksOf(engine.screens().current()->view()); }
  // Checks `coming` against the question on show: its still part the first leaves as placed,
  // its entered part the rest.
  void expectShowsQuestion(const rt::ComingScreen& coming) {
    ASSERT_TRUE(coming.still && coming.entered);
    const auto still = looksOf(*coming.still);
    EXPECT_EQ(still, slice(shown(), 0, still.size()));
    EXPECT_EQ(looksOf(*coming.entered), slice(shown(), still.size(), 1000));
    EXPECT_TRUE(coming.fadesIn);
  }
};

// Question one from the title, a later one from the results with a lifeline spent (shown
// faded), and that one again re-opened by the reload screen: each as its screen draws it.
TEST_F(ComingScreensTest, AComingQuestionShowsWhatTheQuestionDoes) {
  launch();
  const rt::ComingScreen fromTitle = built();
  tap("start");
  ASSERT_EQ(screen(), "ques1");
  expectShowsQuestion(fromTitle);

  state.lifelinesLeft["skip"] = 0;
  state.level = 6;
  go("next");
  const rt::ComingScreen fromResults = built();
  go("ques7");
  expectShowsQuestion(fromResults);

  // Re-opened by the reload screen after a wrong answer and a hint spent.
  tap(entry().correctAnswer == 1 ? "answer2" : "answer1");
  down("hint");
  go("sceneRestart");
  const rt::ComingScreen fromReload = built();
  advance(600);
  ASSERT_EQ(screen(), "ques7");
  expectShowsQuestion(fromReload);
}

// The visit after a counted answer, its cheer the one the visit draws; the random source is
// left as it was, so that cheer is its first draw.
TEST_F(ComingScreensTest, AComingResultsVisitShowsTheCheerAndScoreItWillShow) {
  rt::Random copy = random;
  const Cheer& first = kCheers[copy.range(1, kCheerCount) - 1];
  ASSERT_NE(first.phrase, kCheers[copy.range(1, kCheerCount) - 1].phrase) << "a seed that tells";
  startGame();
  const rt::ComingScreen coming = built();
  ASSERT_TRUE(coming.still && coming.entered);
  tap("answer" + std::to_string(entry().correctAnswer));
  ASSERT_EQ(screen(), "next");
  ASSERT_NE(text("cheerText"), nullptr);
  EXPECT_EQ(text("cheerText")->text, first.phrase);

  const auto still = looksOf(*coming.still);
  EXPECT_EQ(still, slice(shown(), 0, still.size()));
  // The cheer, shrunk as the visit shrinks it, and the score, under the sliding Next button.
  EXPECT_EQ(looksOf(*coming.entered), slice(shown(), still.size(), still.size() + 2));
  EXPECT_FALSE(coming.fadesIn);
}

TEST_F(ComingScreensTest, BuildingAComingScreenChangesNothing) {
  startGame();
  const auto lines = console.lines;
  const GameState before = state;
  rt::Random untouched = random;
  engine.screens().likelyNext("ques9");
  const rt::ComingScreen question = built();
  engine.screens().likelyNext("next");
  const rt::ComingScreen results = built();
  ASSERT_TRUE(question.still && results.still);
  EXPECT_EQ(console.lines, lines);
  EXPECT_EQ(state.level, before.level);
  EXPECT_EQ(state.numberCorrect, before.numberCorrect);
  EXPECT_FALSE(engine.screens().isLoaded("ques9"));
  EXPECT_FALSE(engine.screens().isLoaded("next"));
  EXPECT_TRUE(engine.screens().isLoaded("ques1")) << "nothing removed";
  EXPECT_EQ(random.range(1, 1000000), untouched.range(1, 1000000));
  for (const auto* group : {question.still.get(), results.still.get()}) {
    for (const auto& child : group->children()) {
      EXPECT_FALSE(child->takesTouches());
      EXPECT_EQ(child->parent(), group);
    }
  }
}

// The engine outlives the game: the coming screen it holds, built from the game, goes with it.
TEST_F(ComingScreensTest, TheComingScreenGoesWithTheGame) {
  launch();
  ASSERT_NE(engine.screens().comingPreview(), nullptr);
  session.reset();
  EXPECT_EQ(engine.screens().comingPreview(), nullptr);
  EXPECT_FALSE(built().still);
}

}  // namespace
}  // namespace kestrand::testing
