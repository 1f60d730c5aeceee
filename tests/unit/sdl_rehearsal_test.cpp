// A coming screen made ready while the current one is still: its first frames find its bottom
// layers composed and read back for its fade, its texts rasterised and its entered picture
// composed, and show exactly what drawing them anew would, also when the screen comes otherwise;
// the work waits while input arrives or the picture changes, and what it keeps stays bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/coming_screen.h"
#include "runtime/engine.h"
#include "runtime/sdl/platform.h"
#include "tests/support/coming.h"
#include "tests/support/frames.h"
#include "tests/support/sdl_canvas.h"

namespace {

using testing_support::differing;

namespace fs = std::filesystem;
using rt::Engine;
using rt::sdl::Frame;
using rt::sdl::Platform;

// A picture with detail everywhere: stripes and a translucent disc.
void saveArt(const fs::path& png, float hue) {
  testing_support::savePicture(png, 120, 160, 2, [hue](rt::Group& layer) {
    testing_support::addStripes(layer, hue);
    layer.addRoundRect(60, 80, 60, 60, 20, {1, 1, 1, 0.6f});
  });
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
void addEntered(rt::Group& view, const char* count = "10") {
  auto& prompt = view.addText("Which song came first?", "arial", 14, 60, 40);
  prompt.wrapWidth = 100;
  prompt.color = {0, 0, 0, 1};
  auto& answer = view.addText("The first", "arial", 13, 60, 100);
  answer.color = {1, 0, 0, 1};
  answer.outline = 1.5f;
  view.addText(count, "arial", 10, 20, 140).color = {1, 1, 1, 1};
}
rt::ComingScreen coming(int number, bool fadesIn = true) {
  auto still = std::make_shared<rt::Group>();
  addStill(*still, number);
  auto entered = std::make_shared<rt::Group>();
  addEntered(*entered);
  return {std::move(still), std::move(entered), fadesIn};
}

// Drawn once and then still, as a screen waiting on the player: pumped until `ms` have passed,
// `before` run ahead of every pump. Left truly still (no `before`), it goes on pumping until the
// work ahead is done, so a busy machine that gives the process less of those `ms` is not taken
// for work that never ends.
void standStill(Platform& platform, Engine& engine, double ms,
                const std::function<void()>& before = {}) {
  constexpr double kBusyMachineCapMs = 30000;
  const double start = platform.nowMs();
  const auto more = [&] {
    const double passed = platform.nowMs() - start;
    return passed < ms || (!before && platform.ahead().pending && passed < kBusyMachineCapMs);
  };
  while (more()) {
    engine.clearDirty();
    if (before) before();
    platform.pumpEvents(engine, 10);
  }
}

// Stands still at least `ms`, and on until the work ahead is done (a busy machine is slower), up
// to ten times as long.
void standStillUntilReady(Platform& platform, Engine& engine, double ms) {
  const double start = platform.nowMs();
  standStill(platform, engine, ms);
  while (platform.ahead().pending && platform.nowMs() - start < 10 * ms) {
    standStill(platform, engine, 20);
  }
}

class SdlRehearsal : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets_ = std::make_unique<testing_support::TempDir>("kestrand_sdl_rehearsal");
    saveArt(assets_->path() / "stage.png", 0.5f);
    saveArt(assets_->path() / "face.png", 0.9f);
  }
  static void TearDownTestSuite() { assets_.reset(); }
  static const fs::path& assets() { return assets_->path(); }

  // The screen's first frames: the still part under the black curtain, then under a half-lifted
  // one, then the still part with its entered texts; `found` gets how many finds of what was
  // kept or made ahead each frame made.
  static std::vector<Frame> firstFrames(Platform& platform, Engine& engine, rt::Group& view,
                                        int number = 3, const char* count = "10",
                                        std::vector<std::uint64_t>* found = nullptr) {
    addStill(view, number);
    auto& curtain = engine.overlays().addRoundRect(60, 80, 480, 640, 0, {0, 0, 0, 1});
    std::vector<Frame> frames;
    std::uint64_t before = platform.ahead().keptFound;
    const auto capture = [&] {
      if (auto frame = platform.captureFrame(engine)) frames.push_back(*frame);
      if (found != nullptr) found->push_back(platform.ahead().keptFound - before);
      before = platform.ahead().keptFound;
    };
    capture();
    curtain.alpha = 0.6f;
    capture();
    curtain.discard();
    addEntered(view, count);
    capture();
    return frames;
  }

 private:
  static inline std::unique_ptr<testing_support::TempDir> assets_;
};

// The black frame and the faded one start from the composition, the faded one darkens the
// pixels read back ahead, and the entered frame is the entered picture; a screen that comes
// otherwise than rehearsed uses none of what does not fit it.
TEST_F(SdlRehearsal, FirstFramesCopyWhatWasMadeAheadAndLookAsDrawnAnew) {
  struct Case {
    const char* name;
    int number;
    const char* count;
    std::vector<std::uint64_t> found;  // each frame's finds
  };
  const std::vector<Case> cases = {
      {"as rehearsed", 3, "10", {1, 1, 1}},  // the composition, its pixels, the entered picture
      {"another count", 3, "9", {1, 1, 0}},  // its entered picture does not fit
      {"another label", 4, "10", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Frame> rehearsed;
    std::vector<std::uint64_t> found;
    {
      auto platform = testing_support::openScaled(assets(), 300, 1100);
      ASSERT_TRUE(platform);
      Engine engine(120, 160);
      auto& current = engine.overlays().addRoundRect(60, 80, 120, 160, 0, {0.3f, 0.2f, 0.1f, 1});
      ASSERT_TRUE(platform->captureFrame(engine));
      testing_support::expectNext(engine, coming(3));
      standStillUntilReady(*platform, engine, 400);
      const Platform::Ahead ready = platform->ahead();
      EXPECT_FALSE(ready.pending);
      EXPECT_GT(ready.steps, 0u);

      current.discard();
      rt::Group& view = engine.overlays().addGroup();
      rehearsed = firstFrames(*platform, engine, view, c.number, c.count, &found);
      if (c.number == 3 && std::string(c.count) == "10") {
        EXPECT_EQ(platform->ahead().textsMade, ready.textsMade) << "every text was rasterised";
      }
    }
    EXPECT_EQ(found, c.found);
    auto fresh = testing_support::openScaled(assets(), 300, 1100);
    ASSERT_TRUE(fresh);
    Engine engine(120, 160);
    const std::vector<Frame> drawn =
        firstFrames(*fresh, engine, engine.overlays().addGroup(), c.number, c.count);
    ASSERT_EQ(rehearsed.size(), 3u);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(differing(rehearsed[0], drawn[0]), 0u) << "black";
    EXPECT_EQ(differing(rehearsed[1], drawn[1]), 0u) << "under the fade";
    EXPECT_EQ(differing(rehearsed[2], drawn[2]), 0u) << "entered";
  }
}

// A picture that begins with a coming screen's entered picture and shows something moving over
// it (the results' sliding button) starts from that picture as its composed layers; the moving
// leaf, once it has stood still and joined them, is never drawn into the picture itself, which
// the frames after it (the leaf moved on) start from again.
TEST_F(SdlRehearsal, APictureBeginningWithTheEnteredOneStartsFromIt) {
  const auto frames = [&](bool rehearse, std::uint64_t& found) {
    std::vector<Frame> out;
    auto platform = testing_support::openScaled(assets());
    EXPECT_TRUE(platform);
    if (!platform) return out;
    Engine engine(120, 160);
    auto& current = engine.overlays().addRoundRect(60, 80, 120, 160, 0, {0.3f, 0.2f, 0.1f, 1});
    EXPECT_TRUE(platform->captureFrame(engine));
    if (rehearse) {
      testing_support::expectNext(engine, coming(3, false));
      standStill(*platform, engine, 400);
    }
    current.discard();
    rt::Group& view = engine.overlays().addGroup();
    addStill(view, 3);
    addEntered(view);
    auto& button = view.addRoundRect(20, 120, 30, 16, 5, {0.2f, 0.8f, 0.3f, 1});
    const std::uint64_t before = platform->ahead().keptFound;
    for (const float x : {20.0f, 50.0f, 50.0f, 50.0f, 50.0f, 90.0f, 90.0f}) {
      button.x = x;
      if (auto frame = platform->captureFrame(engine)) out.push_back(*frame);
      if (out.size() == 1) found = platform->ahead().keptFound - before;
    }
    return out;
  };
  std::uint64_t rehearsedFound = 0, drawnFound = 0;
  const std::vector<Frame> rehearsed = frames(true, rehearsedFound);
  const std::vector<Frame> drawn = frames(false, drawnFound);
  EXPECT_GT(rehearsedFound, 0u) << "the first frame began from the entered picture";
  EXPECT_EQ(drawnFound, 0u);
  ASSERT_EQ(rehearsed.size(), 7u);
  ASSERT_EQ(drawn.size(), 7u);
  for (std::size_t i = 0; i < rehearsed.size(); ++i) {
    EXPECT_EQ(differing(rehearsed[i], drawn[i]), 0u) << "frame " << i;
  }
}

// A picture drawn once and then left still (a title screen waiting for Start) has its bottom
// layers composed meanwhile: the frame in which a press changes its button begins from them.
TEST_F(SdlRehearsal, APictureLeftStillIsComposedForTheFrameATouchChanges) {
  const auto frames = [&](bool still) {
    std::vector<Frame> out;
    auto platform = testing_support::openScaled(assets());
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

// A coming screen is built only once the picture stands still, never by the frame whose screen
// asked for it nor right after it: building one measures (rasterises) its texts.
TEST_F(SdlRehearsal, AComingScreenIsBuiltOnlyOnceThePictureStandsStill) {
  auto platform = testing_support::openScaled(assets());
  ASSERT_TRUE(platform);
  Engine engine(120, 160);
  engine.overlays().addRoundRect(60, 80, 120, 160, 0, {0.3f, 0.2f, 0.1f, 1});
  int built = 0;
  testing_support::expectNext(engine, [&built] {
    ++built;
    return coming(3);
  });
  ASSERT_TRUE(platform->captureFrame(engine));
  platform->pumpEvents(engine, 0);
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(platform->ahead().pending);
  standStill(*platform, engine, 400);
  EXPECT_EQ(built, 1) << "once, however many steps follow";
  EXPECT_FALSE(platform->ahead().pending);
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
    auto platform = testing_support::openScaled(assets());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    engine.overlays().addRoundRect(60, 80, 120, 160, 0, {0.3f, 0.2f, 0.1f, 1});
    ASSERT_TRUE(platform->captureFrame(engine));
    testing_support::expectNext(engine, coming(4));
    standStill(*platform, engine, 400, [&] { busy.each(*platform, engine); });
    EXPECT_EQ(platform->ahead().steps, 0u);
    EXPECT_TRUE(platform->ahead().pending);
    standStill(*platform, engine, 400);
    EXPECT_FALSE(platform->ahead().pending);
  }
}

// While a picture shows the entered one, the composition that picture was built on stays kept
// when another screen's is made: a change to an entered leaf goes back to it rather than
// composing everything anew.
TEST_F(SdlRehearsal, TheCompositionUnderAnEnteredPictureInUseStaysKept) {
  // A card screen shares no layer with the rehearsed one.
  const auto card = [](rt::Group& view, float hue) {
    view.addRoundRect(60, 80, 120, 160, 0, {hue, 0.3f, 0.5f, 1});
    view.addImage("stage.png", 60, 80, 60, 80);
  };
  const auto comingCard = [&](float hue) {
    auto still = std::make_shared<rt::Group>();
    card(*still, hue);
    return rt::ComingScreen{std::move(still), nullptr, false};
  };
  auto platform = testing_support::openScaled(assets());
  ASSERT_TRUE(platform);
  Engine engine(120, 160);
  rt::Group* view = &engine.overlays().addGroup();
  view->addRoundRect(60, 80, 120, 160, 0, {0.3f, 0.2f, 0.1f, 1});
  ASSERT_TRUE(platform->captureFrame(engine));
  testing_support::expectNext(engine, comingCard(0.2f));
  standStill(*platform, engine, 300);
  testing_support::expectNext(engine, coming(3, false));
  standStill(*platform, engine, 300);
  ASSERT_EQ(platform->ahead().kept, 2u);

  const auto show = [&](const std::function<void(rt::Group&)>& add) {
    view->discard();
    view = &engine.overlays().addGroup();
    add(*view);
    return platform->captureFrame(engine);
  };
  ASSERT_TRUE(show([&](rt::Group& v) { card(v, 0.2f); }));  // the card used last
  rt::Text* count = nullptr;
  const auto entered = [&](rt::Group& v) {
    addStill(v, 3);
    addEntered(v);
    count = static_cast<rt::Text*>(v.children().back().get());
    v.addRoundRect(20, 120, 30, 16, 5, {0.2f, 0.8f, 0.3f, 1});
  };
  const std::uint64_t before = platform->ahead().keptFound;
  ASSERT_TRUE(show(entered));
  EXPECT_GT(platform->ahead().keptFound, before) << "the entered picture";
  testing_support::expectNext(engine, comingCard(0.7f));
  standStill(*platform, engine, 300);

  const std::uint64_t found = platform->ahead().keptFound;
  count->text = "9";
  const auto changed = platform->captureFrame(engine);
  ASSERT_TRUE(changed);
  EXPECT_GT(platform->ahead().keptFound, found) << "the still layers under the entered ones";

  platform.reset();
  auto fresh = testing_support::openScaled(assets());
  ASSERT_TRUE(fresh);
  Engine again(120, 160);
  entered(again.overlays().addGroup());
  count->text = "9";
  const auto drawn = fresh->captureFrame(again);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(differing(*changed, *drawn), 0u);
}

// Screens rehearsed one after another keep at most two compositions; one kept already is not
// composed again, only its texts looked up.
TEST_F(SdlRehearsal, KeepsFewCompositionsAndComposesAKeptOneOnce) {
  auto platform = testing_support::openScaled(assets());
  ASSERT_TRUE(platform);
  Engine engine(120, 160);
  engine.overlays().addRoundRect(60, 80, 120, 160, 0, {0.3f, 0.2f, 0.1f, 1});
  ASSERT_TRUE(platform->captureFrame(engine));
  for (int number = 1; number <= 4; ++number) {
    testing_support::expectNext(engine, coming(number));
    standStill(*platform, engine, 300);
    ASSERT_FALSE(platform->ahead().pending) << number;
    EXPECT_LE(platform->ahead().kept, 2u) << number;
  }
  const Platform::Ahead before = platform->ahead();
  testing_support::expectNext(engine, coming(4));
  standStill(*platform, engine, 300);
  const Platform::Ahead again = platform->ahead();
  EXPECT_FALSE(again.pending);
  EXPECT_EQ(again.steps - before.steps, 3u) << "its three entered texts, nothing composed";
  EXPECT_EQ(again.textsMade, before.textsMade);
}

// Seen by its diagnostic: a file that cannot be decoded is named once it is loaded. What the
// screen to come hides (an answer's mark, shown by a press) is made ready with the rest; what
// the screen on show hides waits until it shows.
TEST_F(SdlRehearsal, AComingScreensHiddenPicturesAreLoadedAheadThoseOnShowAreNot) {
  auto platform = testing_support::openScaled(assets());
  ASSERT_TRUE(platform);
  Engine engine(120, 160);
  engine.overlays().addImage("no-such-later.png", 60, 80, 20, 20).visible = false;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(platform->captureFrame(engine));
  rt::ComingScreen screen = coming(3);
  auto entered = std::make_shared<rt::Group>();
  entered->addImage("no-such-mark.png", 60, 80, 20, 20).visible = false;
  screen.entered = std::move(entered);
  testing_support::expectNext(engine, std::move(screen));
  standStillUntilReady(*platform, engine, 400);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(platform->ahead().pending);
  EXPECT_NE(err.find("no-such-mark.png"), std::string::npos) << err;
  EXPECT_EQ(err.find("no-such-later.png"), std::string::npos) << err;
}

}  // namespace
