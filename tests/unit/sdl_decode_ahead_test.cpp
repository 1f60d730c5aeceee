// Images decoded ahead (a coming screen's, while nothing moves), reduced or scaled to their box
// there, are drawn exactly as images decoded in the frame that needs them, whose copies the
// renderer scales: at their own size, reduced, fitted, or missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/engine.h"
#include "runtime/sdl/platform.h"
#include "tests/support/coming.h"
#include "tests/support/sdl_canvas.h"

namespace {

namespace fs = std::filesystem;
using rt::Engine;
using rt::sdl::Frame;
using rt::sdl::Platform;

std::unique_ptr<Platform> openPlatform(const fs::path& assets) {
  auto platform = testing_support::openHeadless(200, 300, assets);
  if (platform) platform->setContentSize(200, 300);
  return platform;
}

// A picture with detail at every pixel, so any other way of reducing it shows.
void saveDetail(const fs::path& png, int width, int height) {
  testing_support::savePicture(png, width, height, 1, [width, height](rt::Group& layer) {
    for (int y = 0; y < height; y += 3) {
      for (int x = 0; x < width; x += 3) {
        layer.addRoundRect(x + 1.5f, y + 1.5f, 3, 3, 0,
                           {x % 7 / 7.0f, y % 5 / 5.0f, (x + y) % 11 / 11.0f, 1});
      }
    }
  });
}

// A picture of the screen to come, in the box it is drawn into (0 x 0: its own size).
struct Ahead {
  std::string file;
  float width = 0, height = 0;
  rt::ImageFit fit = rt::ImageFit::Stretch;
};

// The screen to come, showing `pictures`.
rt::ComingScreen comingWith(const std::vector<Ahead>& pictures) {
  auto still = std::make_shared<rt::Group>();
  for (const Ahead& a : pictures) {
    still->addImage(a.file, a.width / 2, a.height / 2, a.width, a.height).fit = a.fit;
  }
  return {std::move(still), nullptr, false};
}

struct Case {
  std::string name;
  std::vector<Ahead> coming;  // what the screen to come shows
  std::function<void(rt::Group&)> draw;
};

class SdlDecodeAhead : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    assets_ = std::make_unique<testing_support::TempDir>("kestrand_sdl_ahead");
    saveDetail(assets_->path() / "art.png", 200, 300);
  }
  static void TearDownTestSuite() { assets_.reset(); }

  // The frames drawn: the first, and one drawn again after a change above the picture (in
  // which the renderer's own scaled copies are used).
  static std::vector<Frame> draw(bool ahead) {
    auto platform = openPlatform(assets_->path());
    EXPECT_TRUE(platform);
    if (!platform) return {};
    Engine engine(200, 300);
    if (ahead) {
      testing_support::expectNext(engine, comingWith(GetParam().coming));
      // Drawn (as a frame would leave it) and still for a moment: the decoding starts.
      // (Each wait wakes when it is time, or sooner for a window event: pumped a while.)
      for (const double start = platform->nowMs(); platform->nowMs() - start < 400;) {
        engine.clearDirty();
        platform->pumpEvents(engine, 100);
      }
      engine.markDirty();
    }
    GetParam().draw(engine.overlays());
    std::vector<Frame> frames;
    auto& marker = engine.overlays().addRoundRect(5, 5, 4, 4, 0, {1, 0, 0, 1});
    for (int i = 0; i < 3; ++i) {
      marker.x = 5.0f + 4 * (i % 2);  // the last frame shows the marker where the first did
      auto frame = platform->captureFrame(engine);
      EXPECT_TRUE(frame);
      frames.push_back(frame ? *frame : Frame{});
    }
    return frames;
  }

  static inline std::unique_ptr<testing_support::TempDir> assets_;
};

TEST_P(SdlDecodeAhead, DrawsAsADecodeInTheFrameWould) {
  const std::vector<Frame> fresh = draw(false), ahead = draw(true);
  ASSERT_EQ(fresh.size(), 3u);
  ASSERT_EQ(ahead.size(), 3u);
  ASSERT_FALSE(fresh[0].rgb.empty());
  EXPECT_TRUE(fresh[0].rgb == ahead[0].rgb) << "first frame";
  EXPECT_TRUE(fresh[0].rgb == fresh[2].rgb) << "drawn again, with the renderer's own copies";
  EXPECT_TRUE(ahead[0].rgb == ahead[2].rgb) << "drawn again after a decode ahead";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlDecodeAhead,
    testing::Values(Case{"AtItsOwnSize",
                         {{"art.png", 200, 300}},
                         [](rt::Group& g) { g.addImage("art.png", 100, 150, 200, 300); }},
                    Case{"Reduced",
                         {{"art.png", 130, 170}},
                         [](rt::Group& g) { g.addImage("art.png", 100, 150, 130, 170); }},
                    Case{"ReducedTwice",
                         {{"art.png", 90, 100}},
                         [](rt::Group& g) {
                           g.addImage("art.png", 50, 60, 90, 100);
                           g.addImage("art.png", 140, 200, 110, 160);
                         }},
                    Case{"ReducedAtAnotherSize",
                         {{"art.png", 60, 60}},
                         [](rt::Group& g) { g.addImage("art.png", 100, 150, 130, 170); }},
                    Case{"NoSizeGiven",
                         {{"art.png"}},
                         [](rt::Group& g) { g.addImage("art.png", 100, 150, 130, 170); }},
                    Case{"Covering",
                         {{"art.png", 120, 250, rt::ImageFit::Cover}},
                         [](rt::Group& g) {
                           g.addImage("art.png", 100, 150, 120, 250).fit = rt::ImageFit::Cover;
                         }},
                    Case{"CoveringMagnified",
                         {{"art.png", 240, 400, rt::ImageFit::Cover}},
                         [](rt::Group& g) {
                           g.addImage("art.png", 100, 150, 240, 400).fit = rt::ImageFit::Cover;
                         }},
                    Case{"Contained",
                         {{"art.png", 150, 150, rt::ImageFit::Contain}},
                         [](rt::Group& g) {
                           g.addImage("art.png", 90, 140, 150, 150).fit = rt::ImageFit::Contain;
                         }},
                    Case{"CoveringAnotherBox",
                         {{"art.png", 100, 100, rt::ImageFit::Cover}},
                         [](rt::Group& g) {
                           g.addImage("art.png", 100, 150, 120, 250).fit = rt::ImageFit::Cover;
                         }},
                    Case{"Missing",
                         {{"art.png", 200, 300}, {"absent.png", 80, 80}},
                         [](rt::Group& g) { g.addImage("absent.png", 100, 150, 80, 80); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
