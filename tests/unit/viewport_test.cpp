/*
 * Checks how content of a fixed size is fitted into a window: one scale for both axes, equal bars
 * on the axis with room to spare, and conversions in both directions that undo each other. The
 * high-resolution threshold and unusable sizes are covered as well.
 */
#include "runtime/viewport.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewportTest, FitsByOneFactorAndCentresTheBars) {
  struct Case {
    int cw, ch, pw, ph;
    double scale, offsetX, offsetY;
  };
  // The smaller of the two ratios wins. For 1920 by 1080 they are 2.4 and 0.9, so the content is
  // 800 × 0.9 = 720 wide and each side bar is (1920 - 720) / 2 = 600.
  const Case cases[] = {
      {800, 1200, 800, 1200, 1.0, 0, 0},     // exact
      {800, 1200, 1600, 2400, 2.0, 0, 0},    // exact, doubled
      {800, 1200, 1920, 1080, 0.9, 600, 0},  // landscape window: bars left and right
      {800, 1200, 800, 1600, 1.0, 0, 200},   // taller window: bars top and bottom
      {800, 1423, 1080, 1920, 1920.0 / 1423, (1080 - 800 * (1920.0 / 1423)) / 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pw << "x" << c.ph);
    const rt::Viewport v = rt::Viewport::fit(c.cw, c.ch, c.pw, c.ph);
    EXPECT_DOUBLE_EQ(v.scale, c.scale);
    EXPECT_DOUBLE_EQ(v.offsetX, c.offsetX);
    EXPECT_DOUBLE_EQ(v.offsetY, c.offsetY);
    EXPECT_EQ(v.contentWidth, c.cw);
    EXPECT_EQ(v.pixelHeight, c.ph);
    // The content's far corner lands inside the window, on one edge at least.
    EXPECT_LE(v.toPixelX(c.cw), c.pw + 1e-9);
    EXPECT_LE(v.toPixelY(c.ch), c.ph + 1e-9);
    // Adding the offset again accounts for the bar on the far side: in the landscape case 1320 +
    // 600 = 1920, the full window width.
    EXPECT_TRUE(std::abs(v.toPixelX(c.cw) + v.offsetX - c.pw) < 1e-9 ||
                std::abs(v.toPixelY(c.ch) + v.offsetY - c.ph) < 1e-9);
  }
}

TEST(ViewportTest, ConvertsBetweenContentAndPixels) {
  const rt::Viewport v = rt::Viewport::fit(800, 1200, 1920, 1080);
  EXPECT_DOUBLE_EQ(v.toPixelX(0), 600);
  // 600 for the bar plus 400 × 0.9 gives 960; the way back subtracts the bar before dividing.
  EXPECT_DOUBLE_EQ(v.toPixelX(400), 960);
  EXPECT_DOUBLE_EQ(v.toPixelY(1200), 1080);
  EXPECT_DOUBLE_EQ(v.toContentX(960), 400);
  EXPECT_DOUBLE_EQ(v.toContentY(540), 600);
  EXPECT_LT(v.toContentX(10), 0);  // a click on the left bar lies outside the content
  for (const double x : {0.0, 17.25, 799.5}) EXPECT_NEAR(v.toContentX(v.toPixelX(x)), x, 1e-9);
  for (const double y : {3.5, 1199.0}) EXPECT_NEAR(v.toContentY(v.toPixelY(y)), y, 1e-9);
}

TEST(ViewportTest, HighResolutionFromOnePointThreePixelsPerUnit) {
  // The threshold itself counts as high resolution. In the next case the width alone pulls the
  // scale down, to 1039 / 800 = 1.29875.
  EXPECT_TRUE(rt::Viewport::fit(800, 1200, 1040, 1560).highResolution());   // 1.3 exactly
  EXPECT_FALSE(rt::Viewport::fit(800, 1200, 1039, 1560).highResolution());  // just under
  EXPECT_TRUE(rt::Viewport::fit(800, 1423, 1080, 1920).highResolution());
  EXPECT_FALSE(rt::Viewport::fit(800, 1200, 800, 1200).highResolution());
}

// A zero or negative size, of window or content, gives scale 1 and no offset, so converting back
// to content never divides by zero.
TEST(ViewportTest, DegenerateSizesGiveAUsableIdentity) {
  for (const auto& [pw, ph] : {std::pair{0, 1200}, std::pair{800, -1}, std::pair{0, 0}}) {
    const rt::Viewport v = rt::Viewport::fit(800, 1200, pw, ph);
    EXPECT_EQ(v.scale, 1);
    EXPECT_EQ(v.offsetX, 0);
    EXPECT_DOUBLE_EQ(v.toContentX(v.toPixelX(5)), 5);
  }
  EXPECT_EQ(rt::Viewport::fit(0, 1200, 800, 1200).scale, 1);
}

}  // namespace
