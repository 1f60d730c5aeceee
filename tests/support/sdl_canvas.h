// For the SDL backend's tests: a headless platform drawing from a folder of fixture art, and a
// suite fixture that owns that folder and one platform and engine at a time (SDL is one per
// process).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "runtime/engine.h"
#include "runtime/sdl/platform.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

using FontPatterns = std::map<std::string, std::string, std::less<>>;

// A headless platform with a width x height pixel window; the test fails when none opens.
inline std::unique_ptr<rt::sdl::Platform> openHeadless(int width, int height,
                                                       const std::filesystem::path& assets,
                                                       FontPatterns fonts = {}) {
  rt::sdl::PlatformOptions options;
  options.headless = true;
  options.window = std::pair{width, height};
  options.assetsDir = assets;
  options.fonts = std::move(fonts);
  std::string error;
  auto platform = rt::sdl::Platform::open(options, error);
  EXPECT_TRUE(platform) << error;
  return platform;
}

// A width x height window over 120x160 units of content, Arial found: at the default size two
// pixels a unit, so pictures are drawn scaled.
inline std::unique_ptr<rt::sdl::Platform> openScaled(const std::filesystem::path& assets,
                                                     int width = 240, int height = 320) {
  auto platform = openHeadless(width, height, assets, {{"arial", "Liberation Sans"}});
  if (platform) platform->setContentSize(120, 160);
  return platform;
}

// `png`, drawn and saved by the backend itself: what `draw` adds to a contentW x contentH
// content area in a window of `pixelsPerUnit` pixels a unit.
inline void savePicture(const std::filesystem::path& png, int contentW, int contentH,
                        int pixelsPerUnit, const std::function<void(rt::Group&)>& draw) {
  auto platform =
      openHeadless(contentW * pixelsPerUnit, contentH * pixelsPerUnit, png.parent_path());
  ASSERT_TRUE(platform);
  platform->setContentSize(contentW, contentH);
  rt::Engine engine(static_cast<float>(contentW), static_cast<float>(contentH));
  draw(engine.overlays());
  ASSERT_TRUE(platform->writeScreenshot(engine, png));
}

// Twelve coloured stripes over 120x160 units, their green `green`.
inline void addStripes(rt::Group& layer, float green = 0.5f) {
  for (int i = 0; i < 12; ++i) {
    layer.addRoundRect(5 + 10 * i, 80, 10, 160, 0, {i % 2 ? 0.1f : 0.8f, green, i % 3 * 0.4f, 1});
  }
}

// stripes.png in `folder`: the stripes saved at two pixels a unit, so that a picture drawn
// scaled shows every seam.
inline void saveStripes(const std::filesystem::path& folder) {
  savePicture(folder / "stripes.png", 120, 160, 2, [](rt::Group& layer) { addStripes(layer); });
}

// A suite whose SetUpTestSuite calls makeAssets() and draws its fixture art into assets(); the
// folder goes after the suite's last test. `Suite::kFonts` are the fonts its platforms load.
template <class Suite>
class SdlCanvasTest : public testing::Test {
 protected:
  static void makeAssets(const std::string& prefix) { assets_ = std::make_unique<TempDir>(prefix); }
  static void TearDownTestSuite() { assets_.reset(); }
  static const std::filesystem::path& assets() { return assets_->path(); }

  // A platform whose window is pixelW x pixelH with content contentW x contentH.
  void open(int pixelW, int pixelH, int contentW, int contentH) {
    platform.reset();  // one platform at a time
    platform = openHeadless(pixelW, pixelH, assets(), Suite::kFonts);
    ASSERT_TRUE(platform);
    platform->setContentSize(contentW, contentH);
    engine =
        std::make_unique<rt::Engine>(static_cast<float>(contentW), static_cast<float>(contentH));
  }
  rt::sdl::Frame shot() {
    auto frame = platform->captureFrame(*engine);
    EXPECT_TRUE(frame);
    return frame ? *frame : rt::sdl::Frame{};
  }
  rt::Group& layer() { return engine->overlays(); }

  std::unique_ptr<rt::sdl::Platform> platform;
  std::unique_ptr<rt::Engine> engine;

 private:
  static inline std::unique_ptr<TempDir> assets_;
};

}  // namespace testing_support
