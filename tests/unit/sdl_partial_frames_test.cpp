// Frames in which only a few leaves above the still layers change redraw just where those
// leaves were and are: every such frame must be exactly what a fresh painter draws whole, and
// anything that may have spoilt the window's pixels (a new size, an expose) means a whole frame.
#include <gtest/gtest.h>

#include <SDL.h>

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

using testing_support::differing;

namespace fs = std::filesystem;
using rt::Engine;
using rt::sdl::Frame;
using rt::sdl::Platform;

// The one window there is (SDL is one per process, each test opens one at a time).
SDL_Window* theWindow() {
  for (Uint32 id = 1; id < 1000; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

// Still layers under a moving leaf, with leaves above it that stay as they are: a cropped
// picture and a text the mover passes under, which a redrawn region must take in whole.
struct Scene {
  rt::Image* backdrop;
  rt::RoundRect* panel;
  rt::Node* mover = nullptr;
  rt::Image* badge;
  rt::Text* caption;

  Scene(Engine& engine, const std::function<rt::Node&(rt::Group&)>& makeMover) {
    rt::Group& layer = engine.overlays();
    backdrop = &layer.addImage("stripes.png", 60, 80, 120, 160);
    panel = &layer.addRoundRect(60, 70, 100, 110, 12, {0, 0, 0.4f, 0.6f});
    layer.addText("Still", "arial", 20, 60, 40).color = {1, 1, 0, 1};
    mover = &makeMover(layer);
    badge = &layer.addImage("stripes.png", 75, 100, 30, 22);
    badge->fit = rt::ImageFit::Cover;
    caption = &layer.addText("over", "arial", 9, 40, 118);
    caption->outline = 1;
    caption->outlineColor = {0, 0, 0, 1};
    caption->scaleX = caption->scaleY = 1.37f;  // scaled as it is drawn: no cut may show
  }
};

struct Mover {
  std::string name;
  std::function<rt::Node&(rt::Group&)> make;
  std::function<void(rt::Node&, int step)> step;  // the mover's look at each frame
};

class SdlPartialFrames : public testing::TestWithParam<Mover> {
 protected:
  static void SetUpTestSuite() {
    assets_ = std::make_unique<testing_support::TempDir>("kestrand_sdl_partial");
    testing_support::saveStripes(assets_->path());
  }
  static void TearDownTestSuite() { assets_.reset(); }
  static const fs::path& assets() { return assets_->path(); }

  // The frame a fresh painter draws of the scene with the mover at `step`.
  Frame fresh(int step, int width = 240, int height = 320) {
    auto platform = testing_support::openScaled(assets(), width, height);
    EXPECT_TRUE(platform);
    if (!platform) return {};
    Engine engine(120, 160);
    Scene scene(engine, GetParam().make);
    GetParam().step(*scene.mover, step);
    auto frame = platform->captureFrame(engine);
    EXPECT_TRUE(frame);
    return frame ? *frame : Frame{};
  }

  static inline std::unique_ptr<testing_support::TempDir> assets_;
};

constexpr int kSteps = 7;

TEST_P(SdlPartialFrames, EveryFrameIsWhatAWholeFrameWouldBe) {
  std::vector<Frame> drawn;
  {
    auto platform = testing_support::openScaled(assets());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    Scene scene(engine, GetParam().make);
    for (int step = 0; step < kSteps; ++step) {
      GetParam().step(*scene.mover, step);
      auto frame = platform->captureFrame(engine);
      ASSERT_TRUE(frame);
      drawn.push_back(*frame);
    }
  }
  // From the third frame on the still layers are composed and only the changes are drawn.
  for (int step = 2; step < kSteps; ++step) {
    EXPECT_EQ(differing(drawn[static_cast<std::size_t>(step)], fresh(step)), 0u)
        << "frame " << step;
  }
}

TEST_P(SdlPartialFrames, ANewWindowSizeDrawsTheWholeFrame) {
  Frame resized;
  {
    auto platform = testing_support::openScaled(assets());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    Scene scene(engine, GetParam().make);
    for (int step = 0; step < 4; ++step) {
      GetParam().step(*scene.mover, step);
      ASSERT_TRUE(platform->captureFrame(engine));
    }
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 200, 360);
    platform->pumpEvents(engine, 0);
    ASSERT_EQ(platform->pixelSize(), (std::pair{200, 360}));
    GetParam().step(*scene.mover, 4);
    auto frame = platform->captureFrame(engine);
    ASSERT_TRUE(frame);
    resized = *frame;
  }
  EXPECT_EQ(differing(resized, fresh(4, 200, 360)), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Movers, SdlPartialFrames,
    testing::Values(
        Mover{"ASlidingButton",
              [](rt::Group& g) -> rt::Node& {
                return g.addRoundRect(20, 105, 30, 16, 6, {0.9f, 0.2f, 0.2f, 1});
              },
              [](rt::Node& n, int step) { n.x = -10.0f + 13.7f * step; }},
        Mover{"ARingedCardGoingDown",
              [](rt::Group& g) -> rt::Node& {
                auto& card = g.addRoundRect(60, 90, 50, 24, 8, {1, 1, 1, 0.5f});
                card.borderWidth = 2;
                card.borderColor = {0.2f, 0.8f, 0.3f, 1};
                return card;
              },
              [](rt::Node& n, int step) { n.y = 60.0f + 9.3f * step; }},
        Mover{"AStretchedPictureGrowing",
              [](rt::Group& g) -> rt::Node& { return g.addImage("stripes.png", 60, 100, 20, 30); },
              [](rt::Node& n, int step) { n.scaleX = n.scaleY = 1.0f + 0.17f * step; }},
        Mover{"ACroppedPictureSliding",
              [](rt::Group& g) -> rt::Node& {
                auto& art = g.addImage("stripes.png", 60, 100, 40, 20);
                art.fit = rt::ImageFit::Cover;
                return art;
              },
              [](rt::Node& n, int step) { n.x = 130.0f - 17.1f * step; }},
        Mover{"AnOutlinedTextOnAPill",
              [](rt::Group& g) -> rt::Node& {
                auto& text = g.addText("Next", "arial", 12, 30, 110);
                text.outline = 1;
                text.outlineColor = {0, 0, 0, 1};
                text.backdrop = {1, 0.5f, 0, 0.8f};
                text.backdropPadding = 3;
                return text;
              },
              [](rt::Node& n, int step) {
                n.x = 20.0f + 11.3f * step;
                n.y = 110.0f - 2.5f * step;
              }},
        Mover{"ATextChangingItsWords",
              [](rt::Group& g) -> rt::Node& { return g.addText("1", "arial", 14, 60, 112); },
              [](rt::Node& n, int step) {
                static_cast<rt::Text&>(n).text =
                    std::string(static_cast<std::size_t>(step % 4) + 1, 'W');
              }},
        Mover{"ACardFadingAndGone",
              [](rt::Group& g) -> rt::Node& {
                return g.addRoundRect(70, 100, 60, 40, 10, {0.1f, 0.9f, 0.9f, 1});
              },
              [](rt::Node& n, int step) {
                n.alpha = 1.0f - 0.2f * step;
                n.visible = step < kSteps - 1;
              }},
        Mover{"AButtonLeavingTheContent",
              [](rt::Group& g) -> rt::Node& {
                return g.addRoundRect(100, 150, 30, 16, 6, {0.9f, 0.9f, 0.2f, 1});
              },
              [](rt::Node& n, int step) {
                n.x = 100.0f + 9.0f * step;
                n.y = 150.0f + 3.0f * step;
              }}),
    [](const auto& info) { return info.param.name; });

// A window system that spoilt the window's pixels says so with an expose: the next frame draws
// all of it, even where nothing changed.
TEST(SdlPartialFramesExposed, AnExposedWindowIsDrawnWhole) {
  testing_support::TempDir assets("kestrand_sdl_exposed");
  testing_support::saveStripes(assets.path());
  auto moverOf = [](rt::Group& g) -> rt::Node& {
    return g.addRoundRect(20, 105, 30, 16, 6, {0.9f, 0.2f, 0.2f, 1});
  };
  Frame exposed, whole;
  {
    auto platform = testing_support::openScaled(assets.path());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    Scene scene(engine, moverOf);
    for (int step = 0; step < 4; ++step) {
      scene.mover->x = 10.0f + 5 * step;
      ASSERT_TRUE(platform->captureFrame(engine));
    }
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 255, 0));
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    event.window.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    platform->pumpEvents(engine, 0);
    scene.mover->x = 32;
    auto frame = platform->captureFrame(engine);
    ASSERT_TRUE(frame);
    exposed = *frame;
  }
  {
    auto platform = testing_support::openScaled(assets.path());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    Scene scene(engine, moverOf);
    scene.mover->x = 32;
    auto frame = platform->captureFrame(engine);
    ASSERT_TRUE(frame);
    whole = *frame;
  }
  EXPECT_EQ(differing(exposed, whole), 0u);
}

// An event stamped before a frame that drew the window whole (the shown event of a window made
// just before its first frame) asks for no frame; one stamped since, or at the same tick, does.
TEST(SdlPartialFramesExposed, AnEventAFrameDrawnWholeHasAnsweredAsksForNoFrame) {
  testing_support::TempDir assets("kestrand_sdl_answered");
  testing_support::saveStripes(assets.path());
  auto platform = testing_support::openScaled(assets.path());
  ASSERT_TRUE(platform);
  Engine engine(120, 160);
  engine.overlays().addImage("stripes.png", 60, 80, 120, 160);
  SDL_Window* window = theWindow();
  ASSERT_NE(window, nullptr);
  const Uint32 made = SDL_GetTicks();
  SDL_Delay(2);
  ASSERT_TRUE(platform->captureFrame(engine));  // drawn whole
  engine.clearDirty();
  platform->pumpEvents(engine, 0);  // the window's own, from its making
  EXPECT_FALSE(engine.dirty()) << "the events of the window's making";
  struct Case {
    Uint8 kind;
    bool before;
  };
  for (const Case c : {Case{SDL_WINDOWEVENT_EXPOSED, true}, Case{SDL_WINDOWEVENT_SHOWN, true},
                       Case{SDL_WINDOWEVENT_EXPOSED, false}, Case{SDL_WINDOWEVENT_SHOWN, false}}) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = c.kind;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.timestamp = c.before ? made : SDL_GetTicks();
    // Added as it is: SDL_PushEvent would stamp it now.
    ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
    engine.clearDirty();
    platform->pumpEvents(engine, 0);
    EXPECT_EQ(engine.dirty(), !c.before) << int{c.kind} << (c.before ? " before" : " since");
    ASSERT_TRUE(platform->captureFrame(engine));
  }
}

}  // namespace

// A fade to black that begins as a leaf under the curtain changes (a button pressed grows) and
// one above it goes: the fade starts from the window's last picture brought up to date, and
// every frame of it must be what a fresh painter draws. The button comes to its press sliding
// (drawn over the composed layers) or standing still long enough to be composed with them, so
// the fade begins from fewer layers than the last frame had composed: a button that takes
// touches is kept out of the composition kept for later frames, one that takes none is not.
struct FadeStart {
  std::string name;
  bool slides;
  bool takesTouches;
};

class SdlPartialFramesFaded : public testing::TestWithParam<FadeStart> {};

TEST_P(SdlPartialFramesFaded, AFadeBeginningOverAChangedPictureDarkensTheNewOne) {
  testing_support::TempDir assets("kestrand_sdl_fade_start");
  testing_support::saveStripes(assets.path());
  struct Fade {
    rt::Node* button;
    rt::Node* curtain;
    rt::Node* top;
  };
  const FadeStart start = GetParam();
  auto build = [&start](Engine& engine) {
    rt::Group& layer = engine.overlays();
    layer.addImage("stripes.png", 60, 80, 120, 160);
    layer.addRoundRect(60, 70, 100, 110, 12, {0, 0, 0.4f, 0.6f});
    Fade fade{};
    fade.button = &layer.addImage("stripes.png", 40, 120, 30, 14);
    if (start.takesTouches) fade.button->onTouch = [](const rt::TouchEvent&) {};
    fade.curtain = &layer.addRoundRect(60, 80, 120, 160, 0, {0, 0, 0, 1});
    fade.curtain->alpha = 0;
    fade.top = &layer.addText("top", "arial", 10, 90, 30);  // away from the button
    return fade;
  };
  // The frames: the button sliding or still, then pressed as the curtain comes and the text goes.
  constexpr int kPressed = 6, kFrames = 9;
  auto at = [&start](Fade& f, int step) {
    f.button->x = start.slides ? 20.0f + 4 * std::min(step, kPressed - 1) : 32.0f;
    f.button->scaleX = f.button->scaleY = step >= kPressed ? 1.23f : 1.0f;
    f.curtain->alpha = step >= kPressed ? 0.2f * static_cast<float>(step - kPressed + 1) : 0.0f;
    f.top->visible = step < kPressed;
  };
  std::vector<Frame> drawn;
  {
    auto platform = testing_support::openScaled(assets.path());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    Fade fade = build(engine);
    for (int step = 0; step < kFrames; ++step) {
      at(fade, step);
      auto frame = platform->captureFrame(engine);
      ASSERT_TRUE(frame);
      drawn.push_back(*frame);
    }
  }
  for (int step = kPressed - 1; step < kFrames; ++step) {
    auto platform = testing_support::openScaled(assets.path());
    ASSERT_TRUE(platform);
    Engine engine(120, 160);
    Fade fade = build(engine);
    at(fade, step);
    auto frame = platform->captureFrame(engine);
    ASSERT_TRUE(frame);
    EXPECT_EQ(differing(drawn[static_cast<std::size_t>(step)], *frame), 0u) << "frame " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Presses, SdlPartialFramesFaded,
                         testing::Values(FadeStart{"Sliding", true, false},
                                         FadeStart{"StillAndComposed", false, false},
                                         FadeStart{"StillWithATouchHandler", false, true}),
                         [](const auto& info) { return info.param.name; });
