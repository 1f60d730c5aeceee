// Still layers composed once and reused: after frames in which only the top moves, and then a
// change anywhere in the picture, the frame must be exactly what a fresh painter draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/engine.h"
#include "runtime/sdl/platform.h"
#include "tests/support/frames.h"
#include "tests/support/sdl_canvas.h"

namespace {

namespace fs = std::filesystem;
using rt::Color;
using rt::Engine;
using rt::sdl::Frame;
using rt::sdl::Platform;

// The picture: a backdrop image, a panel, a label, a translucent card, and a button on top.
struct Scene {
  rt::Image* backdrop;
  rt::RoundRect* panel;
  rt::Text* label;
  rt::RoundRect* card;
  rt::RoundRect* button;

  explicit Scene(Engine& engine) {
    rt::Group& layer = engine.overlays();
    backdrop = &layer.addImage("stripes.png", 60, 80, 120, 160);
    panel = &layer.addRoundRect(60, 70, 100, 110, 12, {0, 0, 0.4f, 0.6f});
    label = &layer.addText("Still", "arial", 20, 60, 40);
    label->color = {1, 1, 0, 1};
    card = &layer.addRoundRect(60, 100, 70, 30, 8, {1, 1, 1, 0.5f});
    button = &layer.addRoundRect(20, 140, 30, 16, 6, {0.9f, 0.2f, 0.2f, 1});
  }
};

struct Change {
  std::string name;
  std::function<void(Scene&)> apply;
};

class SdlStillLayers : public testing::TestWithParam<Change> {
 protected:
  static void SetUpTestSuite() {
    assets_ = std::make_unique<testing_support::TempDir>("kestrand_sdl_still");
    testing_support::saveStripes(assets_->path());
  }
  static void TearDownTestSuite() { assets_.reset(); }
  static inline std::unique_ptr<testing_support::TempDir> assets_;
};

TEST_P(SdlStillLayers, AChangeAnywhereShowsAsAFreshDrawWould) {
  Frame reused, fresh;
  {
    auto platform = testing_support::openScaled(assets_->path());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    Scene scene(engine);
    for (int step = 0; step < 4; ++step) {  // the button slides; the rest is composed once
      scene.button->x = 20.0f + 7.5f * step;
      ASSERT_TRUE(platform->captureFrame(engine));
    }
    GetParam().apply(scene);
    scene.button->x = 55;
    auto frame = platform->captureFrame(engine);
    ASSERT_TRUE(frame);
    reused = *frame;
  }
  {
    auto platform = testing_support::openScaled(assets_->path());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    Scene scene(engine);
    GetParam().apply(scene);
    scene.button->x = 55;
    auto frame = platform->captureFrame(engine);
    ASSERT_TRUE(frame);
    fresh = *frame;
  }
  EXPECT_EQ(testing_support::differing(reused, fresh), 0u);
}

// A fade to black over still layers, with a layer above it, as screen changes under overlays;
// against the same fade as two half curtains, which blend pixel by pixel as drawn.
TEST_F(SdlStillLayers, AFadeOverStillLayersDarkensThemAsTheBlendWould) {
  auto frameAt = [&](std::initializer_list<float> alphas, bool halves) {
    auto platform = testing_support::openScaled(assets_->path());
    EXPECT_TRUE(platform);
    Engine engine(120, 160);
    Scene scene(engine);
    std::vector<rt::RoundRect*> curtain;
    if (halves) {
      curtain.push_back(&engine.overlays().addRoundRect(30, 80, 60, 640, 0, {0, 0, 0, 1}));
      curtain.push_back(&engine.overlays().addRoundRect(90, 80, 60, 640, 0, {0, 0, 0, 1}));
    } else {
      curtain.push_back(&engine.overlays().addRoundRect(60, 80, 480, 640, 0, {0, 0, 0, 1}));
    }
    engine.overlays().addRoundRect(60, 20, 40, 20, 5, {0.2f, 0.9f, 0.2f, 1});  // above it
    Frame last;
    for (float alpha : alphas) {
      for (rt::RoundRect* part : curtain) part->alpha = alpha;
      auto frame = platform ? platform->captureFrame(engine) : std::nullopt;
      EXPECT_TRUE(frame);
      if (frame) last = *frame;
    }
    return last;
  };
  for (float alpha : {0.1f, 0.5f, 0.93f, 1.0f}) {
    const Frame faded = frameAt({0.0f, 0.05f, 0.3f, alpha}, false);
    const Frame blended = frameAt({alpha}, true);
    ASSERT_FALSE(blended.rgb.empty());
    EXPECT_TRUE(faded.rgb == blended.rgb) << "alpha " << alpha;
  }
}

// Screens entered again, each visit with new nodes: what a visit before kept of its bottom
// layers must show exactly what drawing them now would, and never stand in for layers that
// differ in any way.
struct Revisit {
  std::string name;
  std::function<void(Scene&, int visit)> vary;  // the visit's own looks
};

class SdlStillLayersRevisited : public testing::TestWithParam<Revisit> {
 protected:
  static void SetUpTestSuite() {
    assets_ = std::make_unique<testing_support::TempDir>("kestrand_sdl_revisit");
    testing_support::saveStripes(assets_->path());
  }
  static void TearDownTestSuite() { assets_.reset(); }
  static inline std::unique_ptr<testing_support::TempDir> assets_;
};

TEST_P(SdlStillLayersRevisited, DrawsAsAFreshDrawWould) {
  Frame first;  // of the last visit drawn
  auto visit = [&](Platform& platform, int n, bool many) {
    Engine engine(120, 160);
    // Other screens between the visits compose pictures of their own.
    for (int other = 0; many && other < 1; ++other) {
      rt::Group& screen = engine.overlays().add<rt::Group>();
      screen.addRoundRect(60, 80, 120, 160, 0, {0.2f, 0.3f * other, 0.5f, 1});
      screen.addRoundRect(60, 60, 80, 40, 10, {1, 1, 1, 0.5f});
      screen.addRoundRect(30, 150, 20, 10, 3, {1, 0, 0, 1});
      for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(platform.captureFrame(engine));
      screen.discard();
    }
    Scene scene(engine);
    GetParam().vary(scene, n);
    Frame last;
    for (int frame = 0; frame < 3; ++frame) {
      scene.button->x = 20.0f + 9 * frame;
      auto shot = platform.captureFrame(engine);
      EXPECT_TRUE(shot);
      if (shot) last = *shot;
      if (frame == 0 && shot) first = *shot;
    }
    return last;
  };
  // NOTE: SDL is one per process, so the fresh draws come after all the visits.
  std::vector<Frame> again, firstAgain;
  {
    auto platform = testing_support::openScaled(assets_->path());
    ASSERT_TRUE(platform);
    for (int n = 0; n < 4; ++n) {
      again.push_back(visit(*platform, n, true));
      firstAgain.push_back(first);
    }
  }
  for (int n = 0; n < 4; ++n) {
    auto fresh = testing_support::openScaled(assets_->path());
    ASSERT_TRUE(fresh);
    const Frame drawn = visit(*fresh, n, false);
    ASSERT_FALSE(drawn.rgb.empty());
    EXPECT_TRUE(again[n].rgb == drawn.rgb) << "visit " << n;
    EXPECT_TRUE(firstAgain[n].rgb == first.rgb) << "first frame of visit " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Visits, SdlStillLayersRevisited,
    testing::Values(
        Revisit{"TheSame", [](Scene&, int) {}},
        Revisit{"ATextOfItsOwn",
                [](Scene& s, int n) { s.label->text = "Visit " + std::to_string(n); }},
        Revisit{"APanelOfAnotherColour",
                [](Scene& s, int n) {
                  s.panel->color = {0, 0, 0.4f, 0.6f - 0.1f * n};
                }},
        Revisit{"TheBackdropElsewhere", [](Scene& s, int n) { s.backdrop->x += n % 2; }},
        Revisit{"ALayerLess", [](Scene& s, int n) { s.backdrop->visible = n % 2 == 0; }}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Changes, SdlStillLayers,
    testing::Values(Change{"OnlyTheTopMoves", [](Scene&) {}},
                    Change{"TheBottomLayerMoves", [](Scene& s) { s.backdrop->x += 3; }},
                    Change{"AMiddleLayerChangesColour",
                           [](Scene& s) {
                             s.panel->color = {0.4f, 0, 0, 0.6f};
                           }},
                    Change{"AStillTextChanges", [](Scene& s) { s.label->text = "Moved"; }},
                    Change{"ALayerFades", [](Scene& s) { s.card->alpha = 0.3f; }},
                    Change{"ALayerIsHidden", [](Scene& s) { s.panel->visible = false; }},
                    Change{"ALayerIsDiscarded", [](Scene& s) { s.card->discard(); }},
                    Change{"ALayerComesToTheFront", [](Scene& s) { s.panel->toFront(); }},
                    Change{"AnImageIsSwapped", [](Scene& s) { s.backdrop->file = "missing.png"; }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
