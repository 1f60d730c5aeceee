// The mouse as the one touch, and window points mapped through high-DPI pixels and the
// letterbox to content units.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/engine.h"
#include "runtime/sdl/mouse_input.h"
#include "runtime/sdl/window_size.h"

namespace {

using rt::TouchPhase;

struct MappingCase {
  const char* what;
  int contentW, contentH, pixelW, pixelH, windowW, windowH;
  float x, y, wantX, wantY;
};

class WindowPointMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(WindowPointMapping, LandsOnTheContentUnitUnderThePointer) {
  const MappingCase& c = GetParam();
  const auto view = rt::Viewport::fit(c.contentW, c.contentH, c.pixelW, c.pixelH);
  const auto [x, y] = rt::sdl::windowPointToContent(view, c.windowW, c.windowH, c.x, c.y);
  EXPECT_NEAR(x, c.wantX, 0.01) << c.what;
  EXPECT_NEAR(y, c.wantY, 0.01) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPointMapping,
    testing::Values(
        MappingCase{"exact fit", 800, 1200, 800, 1200, 800, 1200, 10, 20, 10, 20},
        MappingCase{"scaled down", 800, 1200, 400, 600, 400, 600, 200, 300, 400, 600},
        // 1000x1000 with 800x1200 content: scale 5/6, bars of 166.67 pixels left and right.
        MappingCase{"bars left and right", 800, 1200, 1000, 1000, 1000, 1000, 500, 500, 400, 600},
        MappingCase{"left bar edge", 800, 1200, 1000, 1000, 1000, 1000, 1000.0f / 6, 0, 0, 0},
        // A high-DPI window: points are half the pixels, the content follows the pixels.
        MappingCase{"high DPI", 800, 1200, 1600, 2400, 800, 1200, 400, 600, 400, 600},
        MappingCase{"high DPI with bars", 800, 1200, 2000, 2000, 1000, 1000, 500, 500, 400, 600}),
    [](const testing::TestParamInfo<MappingCase>& info) {
      return "case" + std::to_string(info.index);
    });

// One button that records every phase it is sent.
class MouseInputTest : public testing::Test {
 protected:
  MouseInputTest() : engine(800, 1200) {
    rt::Image& button = engine.overlays().addImage("b.png", 400, 600, 200, 100);
    button.onTouch = [this](const rt::TouchEvent& e) { phases.push_back(e.phase); };
  }
  rt::Engine engine;
  rt::sdl::MouseInput mouse;
  std::vector<TouchPhase> phases;
};

TEST_F(MouseInputTest, PressDragReleaseIsOneTouch) {
  mouse.press(engine, 400, 600);
  mouse.drag(engine, 410, 600);
  mouse.release(engine, 410, 600);
  EXPECT_EQ(phases, (std::vector{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
  EXPECT_FALSE(mouse.down());
}

TEST_F(MouseInputTest, MotionAndReleaseWithoutAPressDeliverNothing) {
  mouse.drag(engine, 400, 600);
  mouse.release(engine, 400, 600);
  mouse.press(engine, 400, 600);
  mouse.press(engine, 400, 600);  // a second press while down is not a second touch
  EXPECT_EQ(phases, std::vector{TouchPhase::Began});
}

TEST_F(MouseInputTest, LosingFocusCancelsTheTouchAndTheLaterReleaseIsIgnored) {
  mouse.press(engine, 400, 600);
  mouse.focusLost(engine);
  mouse.release(engine, 400, 600);
  mouse.focusLost(engine);  // nothing under way: nothing to cancel
  EXPECT_EQ(phases, (std::vector{TouchPhase::Began, TouchPhase::Cancelled}));
}

TEST(DefaultWindowSize, PortraitNineBySixteenOfMostOfTheDesktopHeight) {
  struct Case {
    int usableW, usableH, wantW, wantH;
  };
  for (const Case& c : {Case{1920, 1040, 497, 884}, Case{2560, 1400, 669, 1190},
                        Case{400, 1080, 380, 676}, Case{0, 0, 540, 960}}) {
    const auto [w, h] = rt::sdl::defaultWindowSize(c.usableW, c.usableH);
    EXPECT_EQ(w, c.wantW) << c.usableW << "x" << c.usableH;
    EXPECT_EQ(h, c.wantH) << c.usableW << "x" << c.usableH;
  }
}

}  // namespace
