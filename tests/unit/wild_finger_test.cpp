// A wild finger: thousands of random touches, drags, cancels and pauses over whole games. The game
// must never crash and never break its own rules, whatever lands where.
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/game_fixture.h"

namespace kestrand::testing {
namespace {

using WildFingerTest = GameFixture;

bool knownScreen(const std::string& name) {
  if (name == "start" || name == "next" || name == "sceneRestart") return true;
  if (name.rfind("ques", 0) != 0) return false;
  const int n = std::stoi(name.substr(4));
  return n >= 1 && n <= 50;
}

// The soak run (tools/soak/random_touches.sh) asks for more steps and other seeds.
long fromEnvironment(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atol(text) : fallback;
}

TEST_F(WildFingerTest, RandomTouchesNeverBreakTheGame) {
  launch();
  const long steps = fromEnvironment("KESTRAND_WILD_STEPS", 20000);
  const auto seed = static_cast<unsigned>(fromEnvironment("KESTRAND_WILD_SEED", 20261223));
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(-50, game().w + 50), y(-50, game().h + 50);
  std::uniform_int_distribution<int> action(0, 99);
  std::bernoulli_distribution playsOn(0.7);
  std::set<std::string> visited;
  bool down = false;
  for (long step = 0; step < steps; ++step) {
    const int a = action(rng);
    if (a < 30) {
      if (down) engine.touch(rt::TouchPhase::Ended, x(rng), y(rng));
      engine.touch(rt::TouchPhase::Began, x(rng), y(rng));
      down = true;
    } else if (a < 45) {
      engine.touch(rt::TouchPhase::Moved, x(rng), y(rng));
    } else if (a < 75) {
      engine.touch(rt::TouchPhase::Ended, x(rng), y(rng));
      down = false;
    } else if (a < 78) {
      engine.cancelTouch();
      down = false;
    } else if (a < 85) {
      // Aim at a control now and then (the right answer above all), so that whole games are
      // played through to the final score amid the noise.
      std::vector<std::string> aims = {"start", "nextButton", "play", "No", "no", "yes"};
      if (playsOn(rng) && state.level && screen() == "ques" + std::to_string(*state.level)) {
        aims.push_back("answer" + std::to_string(bank.entry(*state.level).correctAnswer));
      }
      aims.push_back("skip");
      for (const std::string& name : aims) {
        if (rt::Node* node = find(name)) {
          const rt::Rect b = node->bounds();
          engine.touch(rt::TouchPhase::Began, b.centerX(), b.centerY());
          engine.touch(rt::TouchPhase::Ended, b.centerX(), b.centerY());
          break;
        }
      }
    } else {
      advance(a < 95 ? 50 : 700);
    }
    const std::string current = screen();
    ASSERT_TRUE(current.empty() || knownScreen(current)) << current;
    visited.insert(current.substr(0, 4));
    ASSERT_GE(state.lifelinesLeft["skip"], 0);
    ASSERT_GE(state.lifelinesLeft["remove"], 0);
    ASSERT_GE(state.lifelinesLeft["hint"], 0);
    ASSERT_GE(state.numberCorrect, 0);
    ASSERT_LE(state.numberCorrect, 50);
    if (state.level) {
      ASSERT_TRUE(*state.level >= 1 && *state.level <= 50);
    }
  }
  EXPECT_TRUE(visited.count("ques")) << "the finger reached the questions";
  EXPECT_TRUE(visited.count("next")) << "and the results";
  EXPECT_GE(ads.shows(), 5) << "and played on past question 8 several times";
  for (const char* box : {"skips", "removes", "hints"}) {
    rt::BoxStore fresh(dataDir());
    const auto value = fresh.open(box).get();
    ASSERT_TRUE(value.has_value()) << box;
    EXPECT_GE(*value, 0);
  }
}

}  // namespace
}  // namespace kestrand::testing
