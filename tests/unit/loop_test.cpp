// The real-time loop against the headless backend's virtual clock.
#include "runtime/loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "tests/support/built_screen.h"
#include "tests/support/headless_backend.h"

namespace {

using rt::TouchPhase;

class LoopTest : public testing_support::OneScreenTest {};

TEST_F(LoopTest, StillScreenWaitsForInputAndHandlersCountFromTheTouch) {
  double tappedAt = -1;
  show([&](rt::Screen& screen) {
    auto& label = screen.view().addText("Waiting", "arial", 40, 400, 700);
    auto& button = screen.view().addImage("button.png", 400, 300, 200, 100);
    button.onTouch = [&](const rt::TouchEvent& e) {
      if (e.phase != TouchPhase::Ended) return;
      tappedAt = engine.scheduler().now();
      label.text = "Tapped";
      // Counts from the tap, not from the frame drawn before the long wait for it.
      rt::Ref<rt::Text> ref(label);
      engine.scheduler().after(400, ref, [ref] { ref->text = "Later"; });
    };
  });
  backend.setNow(5000);  // the engine's clock starts with the loop, not with the backend's
  backend.pushTouch(TouchPhase::Began, 400, 300, 6000);
  backend.pushTouch(TouchPhase::Ended, 400, 300, 6000);
  backend.pushQuit(9000);

  rt::runLoop(engine, backend);

  EXPECT_EQ(backend.timeouts(), (std::vector<double>{-1, 400, -1}));
  EXPECT_EQ(backend.renderTimes(), (std::vector<double>{5000, 6000, 6400}));
  EXPECT_EQ(tappedAt, 1000);
}

TEST_F(LoopTest, AnimationRendersAtMostThirtyFramesASecondThenSleeps) {
  rt::Image* ball = nullptr;
  show([&](rt::Screen& screen) {
    ball = &screen.view().addImage("ball.png", 0, 100, 50, 50);
    engine.scheduler().moveTo(*ball, 800, 100, 1000);
  });
  // A drag in progress marks the picture dirty every 5 ms; that must not add frames.
  for (double at = 5; at < 1000; at += 5) backend.pushTouch(TouchPhase::Moved, 10, 10, at);
  backend.pushQuit(3000);

  rt::runLoop(engine, backend);

  const std::vector<double>& frames = backend.renderTimes();
  ASSERT_GE(frames.size(), 2u);
  for (std::size_t i = 1; i < frames.size(); ++i) {
    EXPECT_GE(frames[i] - frames[i - 1], rt::kFrameMs - 1) << "frame " << i;
  }
  const auto inFirstSecond =
      std::count_if(frames.begin(), frames.end(), [](double t) { return t <= 1000; });
  EXPECT_GE(inFirstSecond, 29);
  EXPECT_LE(inFirstSecond, 31);
  // The last frame shows the move finished, and the loop then waits for input.
  EXPECT_GE(frames.back(), 1000);
  EXPECT_LT(frames.back(), 1000 + rt::kFrameMs);
  EXPECT_EQ(ball->x, 800);
  EXPECT_EQ(backend.timeouts().back(), -1);
}

TEST_F(LoopTest, SleepsUntilTheNextTimerIsDue) {
  show([&](rt::Screen& screen) {
    auto& label = screen.view().addText("Soon", "arial", 40, 400, 700);
    rt::Ref<rt::Text> ref(label);
    engine.scheduler().after(400, ref, [ref] { ref->text = "Now"; });
  });
  backend.pushQuit(2000);

  rt::runLoop(engine, backend);

  ASSERT_EQ(backend.timeouts().size(), 2u);
  EXPECT_NEAR(backend.timeouts()[0], 400, 1e-9);
  EXPECT_EQ(backend.timeouts()[1], -1);
  EXPECT_EQ(backend.renderTimes(), (std::vector<double>{0, 400}));
}

}  // namespace
