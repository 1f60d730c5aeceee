// Fitted art drawn in software keeps only its copy fitted to its box, never the full-size
// original beside it; a new box (a resize) decodes the file again for that box and lets the old
// copy go. A file also drawn stretched keeps that picture of its own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "runtime/engine.h"
#include "runtime/sdl/budgets.h"
#include "runtime/sdl/platform.h"
#include "tests/support/sdl_canvas.h"

namespace {

// stripes.png is 240x320 pixels; in a 240x320 window over 120x160 units a unit is 2 pixels.
constexpr std::size_t kFileBytes = 240 * 320 * 4;

SDL_Window* theWindow() {
  for (Uint32 id = 1; id < 1000; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

class SdlImageBudget : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets_ = std::make_unique<testing_support::TempDir>("kestrand_sdl_budget");
    testing_support::saveStripes(assets_->path());
  }
  static void TearDownTestSuite() { assets_.reset(); }
  static const std::filesystem::path& assets() { return assets_->path(); }
  static inline std::unique_ptr<testing_support::TempDir> assets_;
};

TEST_F(SdlImageBudget, FittedArtKeepsOnlyItsCopyAndIsDecodedAgainForANewBox) {
  auto platform = testing_support::openScaled(assets());
  ASSERT_TRUE(platform);
  rt::Engine engine(120, 160);
  rt::Image& badge = engine.overlays().addImage("stripes.png", 60, 80, 30, 22);
  badge.fit = rt::ImageFit::Cover;
  ASSERT_TRUE(platform->captureFrame(engine));
  // 60x44 pixels covered by a 240x320 picture: 60x80.
  EXPECT_EQ(platform->ahead().imageBytes, 60u * 80 * 4);
  const auto decoded = platform->ahead().imagesDecoded;
  ASSERT_TRUE(platform->captureFrame(engine));
  EXPECT_EQ(platform->ahead().imagesDecoded, decoded) << "a still box decodes nothing";

  SDL_Window* window = theWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 480, 640);  // four pixels a unit: a 120x88 box, a 120x160 copy
  platform->pumpEvents(engine, 0);
  ASSERT_TRUE(platform->captureFrame(engine));
  EXPECT_EQ(platform->ahead().imagesDecoded, decoded + 1);
  EXPECT_EQ(platform->ahead().imageBytes, 120u * 160 * 4) << "the old copy was let go";
}

TEST_F(SdlImageBudget, AFileAlsoDrawnStretchedKeepsThatPictureBesideTheFittedCopy) {
  auto platform = testing_support::openScaled(assets());
  ASSERT_TRUE(platform);
  rt::Engine engine(120, 160);
  engine.overlays().addImage("stripes.png", 60, 80, 120, 160);  // the file's own size
  rt::Image& badge = engine.overlays().addImage("stripes.png", 60, 80, 30, 22);
  badge.fit = rt::ImageFit::Cover;
  ASSERT_TRUE(platform->captureFrame(engine));
  EXPECT_EQ(platform->ahead().imageBytes, kFileBytes + 60u * 80 * 4);
}

// Past the budget's window-sized pictures (the current and the coming screen's), those no frame
// draws go,
// the longest unused first; the one on show always stays.
TEST_F(SdlImageBudget, PicturesNoFrameDrawsGoPastTheBudget) {
  for (int i = 0; i < 8; ++i) {
    std::filesystem::copy_file(assets() / "stripes.png",
                               assets() / ("picture" + std::to_string(i) + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  auto platform = testing_support::openScaled(assets());
  ASSERT_TRUE(platform);
  rt::Engine engine(120, 160);
  const auto show = [&](int i) {
    for (const auto& child : engine.overlays().children()) child->discard();
    engine.overlays().addImage("picture" + std::to_string(i) + ".png", 60, 80, 120, 160);
    EXPECT_TRUE(platform->captureFrame(engine));
  };
  const std::size_t window = 240 * 320 * 4;  // each picture is the window's size
  const auto most = static_cast<std::size_t>(rt::sdl::budget::kImageWindows);
  ASSERT_LT(most, 7u) << "the pictures below must overflow the budget";
  for (int i = 0; i < 8; ++i) {
    show(i);
    EXPECT_LE(platform->ahead().imageBytes, most * window) << "picture " << i;
  }
  EXPECT_EQ(platform->ahead().imageBytes, most * window) << "the budget is used, not emptied";
  const auto decoded = platform->ahead().imagesDecoded;
  show(7);
  EXPECT_EQ(platform->ahead().imagesDecoded, decoded) << "the one on show stays";
  show(6);
  EXPECT_EQ(platform->ahead().imagesDecoded, decoded) << "recent ones stay";
  show(0);
  EXPECT_EQ(platform->ahead().imagesDecoded, decoded + 1) << "the longest unused went";
}

}  // namespace
