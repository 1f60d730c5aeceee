// Images decoded ahead (a coming screen's, while nothing moves) are drawn exactly as images
// decoded in the frame that needs them: at their own size, reduced, fitted, or missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/engine.h"
#include "runtime/sdl/platform.h"
#include "tests/unit/sdl_canvas.h"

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
void savePicture(const fs::path& png, int width, int height) {
  auto platform = openPlatform(png.parent_path());
  ASSERT_TRUE(platform);
  Engine engine(static_cast<float>(width), static_cast<float>(height));
  for (int y = 0; y < height; y += 3) {
    for (int x = 0; x < width; x += 3) {
      engine.overlays().addRoundRect(x + 1.5f, y + 1.5f, 3, 3, 0,
                                     {x % 7 / 7.0f, y % 5 / 5.0f, (x + y) % 11 / 11.0f, 1});
    }
  }
  ASSERT_TRUE(platform->writeScreenshot(engine, png));
}

struct Case {
  std::string name;
  std::function<void(rt::Group&)> draw;
};

class SdlDecodeAhead : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    assets_ = std::make_unique<testing_support::TempDir>("kestrand_sdl_ahead");
    savePicture(assets_->path() / "art.png", 200, 300);
  }
  static void TearDownTestSuite() { assets_.reset(); }

  static Frame draw(bool ahead) {
    auto platform = openPlatform(assets_->path());
    EXPECT_TRUE(platform);
    if (!platform) return {};
    Engine engine(200, 300);
    if (ahead) {
      engine.warmImages({"art.png", "absent.png"});
      // Drawn (as a frame would leave it) and still for a moment: the decoding starts.
      for (int i = 0; i < 2; ++i) {
        engine.clearDirty();
        platform->pumpEvents(engine, 200);  // wakes when it is time
      }
      engine.markDirty();
    }
    GetParam().draw(engine.overlays());
    auto frame = platform->captureFrame(engine);
    EXPECT_TRUE(frame);
    return frame ? *frame : Frame{};
  }

  static inline std::unique_ptr<testing_support::TempDir> assets_;
};

TEST_P(SdlDecodeAhead, DrawsAsADecodeInTheFrameWould) {
  const Frame fresh = draw(false), ahead = draw(true);
  ASSERT_FALSE(fresh.rgb.empty());
  EXPECT_TRUE(fresh.rgb == ahead.rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlDecodeAhead,
    testing::Values(
        Case{"AtItsOwnSize", [](rt::Group& g) { g.addImage("art.png", 100, 150, 200, 300); }},
        Case{"Reduced", [](rt::Group& g) { g.addImage("art.png", 100, 150, 130, 170); }},
        Case{"ReducedTwice",
             [](rt::Group& g) {
               g.addImage("art.png", 50, 60, 90, 100);
               g.addImage("art.png", 140, 200, 110, 160);
             }},
        Case{"Fitted",
             [](rt::Group& g) {
               g.addImage("art.png", 100, 150, 120, 250).fit = rt::ImageFit::Cover;
             }},
        Case{"Missing", [](rt::Group& g) { g.addImage("absent.png", 100, 150, 80, 80); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
