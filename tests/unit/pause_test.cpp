// Pausing while the window is minimised, hidden or in the background: the game clock stands
// still, the loop sleeps, and everything goes on from where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/loop.h"
#include "runtime/window_change.h"
#include "tests/support/built_screen.h"
#include "tests/support/headless_backend.h"

namespace {

using rt::WindowChange;

class PauseTest : public testing_support::OneScreenTest {};

TEST_F(PauseTest, MinimisedTheLoopSleepsAndEverythingGoesOnFromWhereItStood) {
  rt::Image* moving = nullptr;
  double arrivedAt = -1, timerAt = -1;
  show([&](rt::Screen& screen) {
    auto& image = screen.view().addImage("next1.png", 0, 100, 100, 100);
    moving = &image;
    engine.scheduler().moveTo(image, 1000, 100, 1000, [&] { arrivedAt = backend.nowMs(); });
    engine.scheduler().after(1500, rt::Ref<rt::Node>(image), [&] { timerAt = backend.nowMs(); });
  });
  struct Sample {
    double at;
    float x;
  };
  std::vector<Sample> samples;
  engine.addAfterAdvance(this, [&] { samples.push_back({backend.nowMs(), moving->x}); });
  backend.pushWindowChange(WindowChange::Minimise, 400);
  backend.pushWindowChange(WindowChange::Restore, 3400);
  backend.pushQuit(10000);

  rt::runLoop(engine, backend);

  // Three seconds minimised: both arrive three seconds later than they would have.
  EXPECT_NEAR(arrivedAt, 4000, 34);
  EXPECT_NEAR(timerAt, 4500, 1e-6);
  // While minimised nothing was drawn after the frame under way, and the loop slept until the
  // window came back.
  for (double t : backend.renderTimes()) EXPECT_FALSE(t > 400 + rt::kFrameMs && t < 3400) << t;
  EXPECT_EQ(std::count(backend.timeouts().begin(), backend.timeouts().end(), -1.0), 2)
      << "one sleep while minimised, one at the end";
  // The move stood where it was at the minimise, and went on from there.
  for (const Sample& s : samples) {
    if (s.at >= 400 && s.at <= 3400) {
      EXPECT_NEAR(s.x, 400, 1e-3) << s.at;
    } else if (s.at > 3400 && s.at < 4000) {
      EXPECT_NEAR(s.x, 400 + (s.at - 3400), 1e-3) << s.at;
    }
  }
}

TEST_F(PauseTest, TouchesAndKeysAreIgnoredWhilePaused) {
  int touches = 0, keys = 0;
  show([&](rt::Screen& screen) {
    auto& button = screen.view().addImage("start.png", 400, 300, 200, 100);
    button.onTouch = [&](const rt::TouchEvent& e) { touches += e.phase == rt::TouchPhase::Began; };
  });
  engine.setKeyHandler([&](const rt::KeyPress&) { ++keys; });
  engine.pause();
  engine.touch(rt::TouchPhase::Began, 400, 300);
  engine.touch(rt::TouchPhase::Ended, 400, 300);
  engine.key(rt::keyFromName("Return"));
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(keys, 0);
  EXPECT_FALSE(engine.nextTimerDue());
  engine.resume();
  engine.touch(rt::TouchPhase::Began, 400, 300);
  engine.touch(rt::TouchPhase::Ended, 400, 300);
  engine.key(rt::keyFromName("Return"));
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(keys, 1);
}

TEST(PauseReasonsTest, PausedWhileAnyReasonHolds) {
  using Turn = rt::PauseReasons::Turn;
  struct Step {
    WindowChange change;
    Turn turn;
  };
  const Step steps[] = {
      {WindowChange::Show, Turn::None},         {WindowChange::Minimise, Turn::Pause},
      {WindowChange::Hide, Turn::None},         {WindowChange::Show, Turn::None},
      {WindowChange::Background, Turn::None},   {WindowChange::Restore, Turn::None},
      {WindowChange::Foreground, Turn::Resume}, {WindowChange::Hide, Turn::Pause},
      {WindowChange::Restore, Turn::Resume},  // a restore shows the window again
      {WindowChange::Background, Turn::Pause},  {WindowChange::Background, Turn::None},
      {WindowChange::Foreground, Turn::Resume},
  };
  rt::PauseReasons reasons;
  int i = 0;
  for (const Step& step : steps) EXPECT_EQ(reasons.apply(step.change), step.turn) << "step " << i++;
  EXPECT_EQ(rt::windowChangeFromName("minimise"), WindowChange::Minimise);
  EXPECT_EQ(rt::windowChangeFromName("foreground"), WindowChange::Foreground);
  EXPECT_FALSE(rt::windowChangeFromName("minimize"));
}

}  // namespace
