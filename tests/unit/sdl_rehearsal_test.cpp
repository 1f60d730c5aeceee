// A coming screen made ready while the current one is still: its first frames find its bottom
// layers composed and its texts rasterised, and show exactly what drawing them anew would; the
// work waits while input arrives or the picture changes, and what it keeps stays bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/coming_screen.h"
#include "runtime/engine.h"
#include "runtime/sdl/platform.h"
#include "tests/unit/sdl_canvas.h"

namespace {

namespace fs = std::filesystem;
using rt::Engine;
using rt::sdl::Frame;
using rt::sdl::Platform;

std::unique_ptr<Platform> openPlatform(const fs::path& assets) {
  auto platform = testing_support::openHeadless(240, 320, assets, {{"arial", "Liberation Sans"}});
  if (platform) platform->setContentSize(120, 160);  // two pixels a unit: pictures are scaled
  return platform;
}

// A picture with detail everywhere, drawn and saved by the backend itself.
void savePicture(const fs::path& png, float hue) {
  auto platform = openPlatform(png.parent_path());
  ASSERT_TRUE(platform);
  Engine engine(120, 160);
  for (int i = 0; i < 12; ++i) {
    engine.overlays().addRoundRect(5 + 10 * i, 80, 10, 160, 0,
                                   {i % 2 ? 0.1f : 0.8f, hue, i % 3 * 0.4f, 1});
  }
  engine.overlays().addRoundRect(60, 80, 60, 60, 20, {1, 1, 1, 0.6f});
  ASSERT_TRUE(platform->writeScreenshot(engine, png));
}

// The screen to come, as a screen's own functions would build it: full-screen art, a
// translucent picture over it and a corner label; then, once entered, its texts.
void addStill(rt::Group& view, int number) {
  view.addImage("stage.png", 60, 80, 120, 160).fit = rt::ImageFit::Cover;
  auto& face = view.addImage("face.png", 60, 80, 120, 160);
  face.fit = rt::ImageFit::Cover;
  face.alpha = 0.4f;
  auto& label = view.addText(std::to_string(number) + "/50", "arial", 12, 30, 10);
  label.wrapWidth = 50;
  label.align = rt::TextAlign::Left;
}
void addEntered(rt::Group& view) {
  auto& prompt = view.addText("Which song came first?", "arial", 14, 60, 40);
  prompt.wrapWidth = 100;
  prompt.color = {0, 0, 0, 1};
  auto& answer = view.addText("The first", "arial", 13, 60, 100);
  answer.color = {1, 0, 0, 1};
  answer.outline = 1.5f;
  view.addText("10", "arial", 10, 20, 140).color = {1, 1, 1, 1};
}
rt::ComingScreen coming(int number) {
  auto still = std::make_shared<rt::Group>();
  addStill(*still, number);
  auto entered = std::make_shared<rt::Group>();
  addEntered(*entered);
  return {std::move(still), std::move(entered)};
}

// Drawn once and then still, as a screen waiting on the player: pumped until `ms` have passed,
// `before` run ahead of every pump.
void standStill(Platform& platform, Engine& engine, double ms,
                const std::function<void()>& before = {}) {
  for (const double start = platform.nowMs(); platform.nowMs() - start < ms;) {
    engine.clearDirty();
    if (before) before();
    platform.pumpEvents(engine, 10);
  }
}

std::size_t differing(const Frame& a, const Frame& b) {
  if (a.rgb.size() != b.rgb.size()) return a.rgb.size() + b.rgb.size();
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
  return n;
}

class SdlRehearsal : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets_ = std::make_unique<testing_support::TempDir>("kestrand_sdl_rehearsal");
    savePicture(assets_->path() / "stage.png", 0.5f);
    savePicture(assets_->path() / "face.png", 0.9f);
  }
  static void TearDownTestSuite() { assets_.reset(); }
  static const fs::path& assets() { return assets_->path(); }

  // The screen's first frames: the still part under a half-lifted fade curtain, then the still
  // part with its entered texts.
  static std::vector<Frame> firstFrames(Platform& platform, Engine& engine, rt::Group& view) {
    addStill(view, 3);
    auto& curtain = engine.overlays().addRoundRect(60, 80, 480, 640, 0, {0, 0, 0, 1});
    curtain.alpha = 0.6f;
    std::vector<Frame> frames;
    if (auto frame = platform.captureFrame(engine)) frames.push_back(*frame);
    curtain.discard();
    addEntered(view);
    if (auto frame = platform.captureFrame(engine)) frames.push_back(*frame);
    return frames;
  }

 private:
  static inline std::unique_ptr<testing_support::TempDir> assets_;
};

TEST_F(SdlRehearsal, FirstFramesCopyWhatWasMadeAheadAndLookAsDrawnAnew) {
  std::vector<Frame> rehearsed;
  {
    auto platform = openPlatform(assets());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    auto& current = engine.overlays().addRoundRect(60, 80, 120, 160, 0, {0.3f, 0.2f, 0.1f, 1});
    ASSERT_TRUE(platform->captureFrame(engine));
    engine.rehearse(coming(3));
    standStill(*platform, engine, 400);
    const Platform::Ahead ready = platform->ahead();
    EXPECT_FALSE(ready.pending);
    EXPECT_GT(ready.steps, 0u);

    current.discard();
    rt::Group& view = engine.overlays().addGroup();
    rehearsed = firstFrames(*platform, engine, view);
    const Platform::Ahead after = platform->ahead();
    EXPECT_EQ(after.textsMade, ready.textsMade) << "every text was rasterised ahead";
    EXPECT_GT(after.keptFound, ready.keptFound) << "the faded frame began from the composition";
  }
  auto fresh = openPlatform(assets());
  ASSERT_TRUE(fresh);
  Engine engine(120, 160);
  const std::vector<Frame> drawn = firstFrames(*fresh, engine, engine.overlays().addGroup());
  ASSERT_EQ(rehearsed.size(), 2u);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(differing(rehearsed[0], drawn[0]), 0u) << "under the fade";
  EXPECT_EQ(differing(rehearsed[1], drawn[1]), 0u) << "entered";
}

// A picture drawn once and then left still (a title screen waiting for Start) has its bottom
// layers composed meanwhile: the frame in which a press changes its button begins from them.
TEST_F(SdlRehearsal, APictureLeftStillIsComposedForTheFrameATouchChanges) {
  const auto frames = [&](bool still) {
    std::vector<Frame> out;
    auto platform = openPlatform(assets());
    EXPECT_TRUE(platform);
    if (!platform) return out;
    Engine engine(120, 160);
    rt::Group& view = engine.overlays().addGroup();
    addStill(view, 5);
    auto& button = view.addRoundRect(60, 120, 60, 20, 6, {0.9f, 0.2f, 0.2f, 1});
    button.onTouch = [](const rt::TouchEvent&) {};
    if (auto frame = platform->captureFrame(engine)) out.push_back(*frame);
    const Platform::Ahead before = platform->ahead();
    if (still) standStill(*platform, engine, 400);
    EXPECT_EQ(platform->ahead().steps - before.steps, still ? 2u : 0u) << "the two pictures";
    button.scaleX = button.scaleY = 1.2f;
    if (auto frame = platform->captureFrame(engine)) out.push_back(*frame);
    EXPECT_EQ(platform->ahead().keptFound > before.keptFound, still);
    return out;
  };
  const std::vector<Frame> rehearsed = frames(true);
  const std::vector<Frame> drawn = frames(false);
  ASSERT_EQ(rehearsed.size(), 2u);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(differing(rehearsed[1], drawn[1]), 0u);
}

// Nothing is done ahead while input keeps arriving or the picture keeps changing; once both
// stop, the work is done.
TEST_F(SdlRehearsal, WaitsWhileInputArrivesOrThePictureChanges) {
  struct Busy {
    const char* name;
    std::function<void(Platform&, Engine&)> each;
  };
  const std::vector<Busy> cases = {
      {"keys pressed", [](Platform& p, Engine&) { p.pressKey("a"); }},
      {"picture changed", [](Platform&, Engine& e) { e.markDirty(); }},
  };
  for (const Busy& busy : cases) {
    SCOPED_TRACE(busy.name);
    auto platform = openPlatform(assets());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    engine.overlays().addRoundRect(60, 80, 120, 160, 0, {0.3f, 0.2f, 0.1f, 1});
    ASSERT_TRUE(platform->captureFrame(engine));
    engine.rehearse(coming(4));
    standStill(*platform, engine, 400, [&] { busy.each(*platform, engine); });
    EXPECT_EQ(platform->ahead().steps, 0u);
    EXPECT_TRUE(platform->ahead().pending);
    standStill(*platform, engine, 400);
    EXPECT_FALSE(platform->ahead().pending);
  }
}

// Screens rehearsed one after another keep at most two compositions; one kept already is not
// composed again, only its texts looked up.
TEST_F(SdlRehearsal, KeepsFewCompositionsAndComposesAKeptOneOnce) {
  auto platform = openPlatform(assets());
  ASSERT_TRUE(platform);
  Engine engine(120, 160);
  engine.overlays().addRoundRect(60, 80, 120, 160, 0, {0.3f, 0.2f, 0.1f, 1});
  ASSERT_TRUE(platform->captureFrame(engine));
  for (int number = 1; number <= 4; ++number) {
    engine.rehearse(coming(number));
    standStill(*platform, engine, 300);
    ASSERT_FALSE(platform->ahead().pending) << number;
    EXPECT_LE(platform->ahead().kept, 2u) << number;
  }
  const Platform::Ahead before = platform->ahead();
  engine.rehearse(coming(4));
  standStill(*platform, engine, 300);
  const Platform::Ahead again = platform->ahead();
  EXPECT_FALSE(again.pending);
  EXPECT_EQ(again.steps - before.steps, 3u) << "its three entered texts, nothing composed";
  EXPECT_EQ(again.textsMade, before.textsMade);
}

}  // namespace
