/*
 * Checks the two functions that fit the content area to a screen, one taking pixels and the other
 * height divided by width. The area starts at 800 by 1200 and grows on one side only, rounded up,
 * and unusable input gives the starting size.
 */
#include "app/content_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ContentAreaTest, GrowsOneSideToTheScreensShapeRoundingUp) {
  struct Case {
    const char* shape;
    int pixelWidth, pixelHeight;  // a screen of that shape
    int width, height;
  };
  // Taller shapes gain height: 1080x1920 needs 800 * 1920 / 1080 = 1422.2, so 1423. Wider ones
  // gain width: 1920x1080 needs 1200 * 1920 / 1080 = 2133.3, so 2134.
  const Case cases[] = {
      {"4:3", 1536, 2048, 900, 1200},    {"3:2", 1000, 1500, 800, 1200},
      {"16:10", 1200, 1920, 800, 1280},  {"5:3", 480, 800, 800, 1334},
      {"16:9", 1080, 1920, 800, 1423},   {"2:1", 1080, 2160, 800, 1600},
      {"1:1", 1000, 1000, 1200, 1200},   {"1.501", 1000, 1501, 800, 1201},
      {"1.4985", 2000, 2997, 801, 1200}, {"landscape 9:16", 1920, 1080, 2134, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const kestrand::ContentSize fromPixels = kestrand::contentSizeFor(c.pixelWidth, c.pixelHeight);
    EXPECT_EQ(fromPixels.width, c.width);
    EXPECT_EQ(fromPixels.height, c.height);
    // Rounding up must not turn a tiny floating-point error into an extra unit: 4:3 has no exact
    // double, yet its width must be 900 and not 901.
    const double aspect = static_cast<double>(c.pixelHeight) / c.pixelWidth;
    const kestrand::ContentSize fromAspect = kestrand::contentSizeForAspect(aspect);
    EXPECT_EQ(fromAspect.width, c.width);
    EXPECT_EQ(fromAspect.height, c.height);
  }
  const kestrand::ContentSize exact = kestrand::contentSizeForAspect(1.5);
  EXPECT_EQ(exact.width, 800);
  EXPECT_EQ(exact.height, 1200);
  const kestrand::ContentSize above = kestrand::contentSizeForAspect(1.501);
  EXPECT_EQ(above.height, 1201);
  const kestrand::ContentSize below = kestrand::contentSizeForAspect(1.4985);
  EXPECT_EQ(below.width, 801);
}

TEST(ContentAreaTest, NonsenseSizesFallBackToTheBaseArea) {
  for (const auto& [w, h] : {std::pair{0, 1920}, std::pair{1080, 0}, std::pair{-1, 1920},
                             std::pair{1080, -5}, std::pair{0, 0}}) {
    const kestrand::ContentSize size = kestrand::contentSizeFor(w, h);
    EXPECT_EQ(size.width, 800) << w << "x" << h;
    EXPECT_EQ(size.height, 1200) << w << "x" << h;
  }
  // NaN needs its own care, because every ordering comparison with it is false and a plain "not
  // above zero" test written as <= 0 would let it through.
  for (const double aspect : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    const kestrand::ContentSize size = kestrand::contentSizeForAspect(aspect);
    EXPECT_EQ(size.width, 800) << aspect;
    EXPECT_EQ(size.height, 1200) << aspect;
  }
  // The most extreme pixel shape still gives a size that fits an int.
  const kestrand::ContentSize tall = kestrand::contentSizeFor(1, std::numeric_limits<int>::max());
  EXPECT_EQ(tall.width, 800);
  // The exact height would be 800 * 2147483647, far beyond an int, so the result is held at the
  // largest int.
  EXPECT_EQ(tall.height, std::numeric_limits<int>::max());
}

}  // namespace
