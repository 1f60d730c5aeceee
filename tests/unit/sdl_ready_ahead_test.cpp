// While a picture stands still, what the frame that changes it would need is made ahead: the
// pressed look of a button that grows (its picture decoded at full size and scaled to its pressed
// size), the window's pixels for a fade that begins over it, and where that press brings the
// window up to date. That frame then decodes and scales nothing, and it and the fade's next
// frames, or the frames of another change than the one foreseen, show what a fresh draw shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/engine.h"
#include "runtime/sdl/platform.h"
#include "tests/support/frames.h"
#include "tests/support/sdl_canvas.h"

namespace {

using testing_support::differing;

namespace fs = std::filesystem;
using rt::Engine;
using rt::sdl::Frame;
using rt::sdl::Platform;

// A title: art, a translucent picture over it, a button drawn smaller than its file that grows
// by a fifth when pressed, the fade's curtain and a caption, neither shown yet.
struct Title {
  rt::Image* button;
  rt::Node* curtain;
  rt::Node* caption;

  explicit Title(Engine& engine) {
    rt::Group& layer = engine.overlays();
    layer.addImage("stripes.png", 60, 80, 120, 160);
    layer.addImage("stripes.png", 60, 80, 120, 160).alpha = 0.3f;
    button = &layer.addImage("button.png", 60, 120, 40, 14);
    button->onTouch = [](const rt::TouchEvent&) {};
    button->pressedScale = 1.2f;
    curtain = &layer.addRoundRect(60, 80, 120, 160, 0, {0, 0, 0, 1});
    curtain->alpha = 0;
    caption = &layer.addText("hello", "arial", 10, 30, 20);
    caption->visible = false;
  }
  // Pressed as the fade begins, and the fade's later frames; or, instead of the press foreseen,
  // the caption shown (nothing drawn ahead may be left in the window).
  void at(int step, bool press) {
    if (!press) {
      caption->visible = step > 0;
      return;
    }
    button->scaleX = button->scaleY = step > 0 ? 1.2f : 1.0f;
    curtain->alpha = 0.25f * static_cast<float>(step);
  }
};

struct Case {
  bool standsStill, press;
};

constexpr int kSteps = 4;

class SdlReadyAhead : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    assets_ = std::make_unique<testing_support::TempDir>("kestrand_sdl_ready_ahead");
    testing_support::saveStripes(assets_->path());
    // A picture of its own, decoded reduced to the button's size.
    fs::copy_file(assets_->path() / "stripes.png", assets_->path() / "button.png");
  }
  static void TearDownTestSuite() { assets_.reset(); }
  static const fs::path& assets() { return assets_->path(); }

  static inline std::unique_ptr<testing_support::TempDir> assets_;
};

TEST_P(SdlReadyAhead, APressThatBeginsAFadeFindsItsLookMadeAndEveryFrameShowsAFreshDraw) {
  const bool standsStill = GetParam().standsStill, press = GetParam().press;
  std::vector<Frame> drawn;
  Platform::Ahead before, pressed;
  {
    auto platform = testing_support::openScaled(assets());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    Title title(engine);
    ASSERT_TRUE(platform->captureFrame(engine));
    if (standsStill) {
      for (const double start = platform->nowMs(); platform->nowMs() - start < 400;) {
        engine.clearDirty();
        platform->pumpEvents(engine, 10);
      }
    }
    before = platform->ahead();
    for (int step = 1; step < kSteps; ++step) {
      title.at(step, press);
      auto frame = platform->captureFrame(engine);
      ASSERT_TRUE(frame);
      drawn.push_back(*frame);
      if (step == 1) pressed = platform->ahead();
    }
  }
  // Drawn in the frame otherwise: the picture at full size, and its copy at the pressed size.
  if (press) {
    EXPECT_EQ(pressed.imagesDecoded - before.imagesDecoded, standsStill ? 0u : 1u);
    EXPECT_EQ(pressed.copiesScaled > before.copiesScaled, !standsStill);
  }
  for (int step = 1; step < kSteps; ++step) {
    auto platform = testing_support::openScaled(assets());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    Title title(engine);
    title.at(step, press);
    auto frame = platform->captureFrame(engine);
    ASSERT_TRUE(frame);
    EXPECT_EQ(differing(drawn[static_cast<std::size_t>(step - 1)], *frame), 0u) << "frame " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, SdlReadyAhead,
                         testing::Values(Case{true, true}, Case{false, true}, Case{true, false}),
                         [](const auto& info) {
                           if (!info.param.press) return "LeftStillAndChangedOtherwise";
                           return info.param.standsStill ? "LeftStill" : "PressedAtOnce";
                         });

}  // namespace
