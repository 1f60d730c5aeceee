// How fitted images, outlined and inset texts, text backdrops and bordered rectangles are drawn,
// read back from the SDL backend's own frames. None of these looks may move a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/engine.h"
#include "runtime/sdl/platform.h"
#include "tests/support/sdl_canvas.h"

namespace {

namespace fs = std::filesystem;
using rt::Color;
using rt::sdl::Frame;

// Draws small scenes through the SDL backend, reads the frames back and judges them by the colour
// of chosen pixels or by the bounding box of the pixels that pass a colour test. The suite's setup
// first renders a four-band picture with the same backend and saves it among the assets, where the
// fitting test loads it by name. Each test then opens a canvas, adds nodes to its layer and takes
// a shot; several change one property and shoot again to compare. Bounds or text measurements are
// checked beside the pixels where a look could wrongly change the layout.
std::array<int, 3> rgb(const Frame& frame, int x, int y) {
  const auto p = frame.pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Compares channel by channel. The default tolerance absorbs rounding in blends, such as half of
// 255 coming out as 127 or 128.
bool near(std::array<int, 3> got, std::array<int, 3> want, int tolerance = 4) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(got[i] - want[i]) > tolerance) return false;
  }
  return true;
}

// Starts inside out, so the first matching pixel sets all four sides, and right stays -1 when none
// matches. The sides are inclusive: a single pixel at x 7 has left and right both 7.
struct Box {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  bool any() const { return right >= 0; }
};

// The bounding box of the pixels that pass `test`.
template <class Test>
Box boxOf(const Frame& frame, Test test) {
  Box box;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (!test(rgb(frame, x, y))) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

class SdlLooks : public testing_support::SdlCanvasTest<SdlLooks> {
 public:
  // Maps the font names used by the nodes to faces, for both the setup's platform and the tests.
  static inline const testing_support::FontPatterns kFonts{{"marker felt", "Comic Neue:bold"},
                                                           {"arial", "Liberation Sans"}};

 protected:
  static void SetUpTestSuite() {
    makeAssets("kestrand_sdl_looks");
    // Art twice as wide as high in four bands, drawn and saved by the backend itself.
    auto platform = testing_support::openHeadless(40, 20, assets(), kFonts);
    ASSERT_TRUE(platform);
    platform->setContentSize(40, 20);
    rt::Engine engine(40, 20);
    const Color bands[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    // Rectangles are placed by their centres: 5, 15, 25 and 35 with a width of 10 make bands that
    // meet at 10, 20 and 30 and fill the 40x20 frame.
    for (int i = 0; i < 4; ++i)
      engine.overlays().addRoundRect(5 + 10.0f * i, 10, 10, 20, 0, bands[i]);
    ASSERT_TRUE(platform->writeScreenshot(engine, assets() / "bands.png"));
  }
};

// Stretch gives bands 25 pixels wide. Cover scales the picture to 200x100 and crops 50 from each
// side, leaving green at 50..100 and blue at 100..150. Contain scales it to 100x50, so it spans
// 75..125 vertically: row 80 is painted, while rows 70 and 130 stay black.
TEST_F(SdlLooks, FittedArtKeepsItsShapeInsideItsRectangle) {
  constexpr std::array<int, 3> red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255},
      white{255, 255, 255}, black{0, 0, 0};
  struct Case {
    const char* what;
    rt::ImageFit fit;
    std::vector<std::pair<std::pair<int, int>, std::array<int, 3>>> pixels;
  };
  // A 2:1 picture in a 100x100 square centred in a 200x200 frame (the square spans 50..150).
  const Case cases[] = {
      {"stretch: all four bands across the square",
       rt::ImageFit::Stretch,
       {{{55, 100}, red}, {{90, 100}, green}, {{110, 100}, blue}, {{145, 100}, white}}},
      {"cover: the middle two bands fill it, cropped at its edges",
       rt::ImageFit::Cover,
       {{{55, 100}, green},
        {{95, 55}, green},
        {{105, 145}, blue},
        {{145, 100}, blue},
        {{45, 100}, black},
        {{155, 100}, black}}},
      {"contain: all four bands, half as high, centred",
       rt::ImageFit::Contain,
       {{{55, 100}, red},
        {{145, 100}, white},
        {{100, 80}, blue},
        {{100, 70}, black},
        {{100, 130}, black}}},
  };
  for (const Case& c : cases) {
    open(200, 200, 200, 200);
    rt::Image& image = layer().addImage("bands.png", 100, 100, 100, 100);
    image.fit = c.fit;
    for (int round = 0; round < 2; ++round) {  // the second frame draws a scaled copy
      const Frame frame = shot();
      for (const auto& [at, want] : c.pixels) {
        EXPECT_TRUE(near(rgb(frame, at.first, at.second), want))
            << c.what << ", round " << round << ", pixel " << at.first << "," << at.second;
      }
    }
    // The fit changes only what is painted; the node's bounds remain the full square in every
    // case.
    EXPECT_EQ(image.bounds(), (rt::Rect{50, 50, 100, 100})) << c.what;
  }
}

TEST_F(SdlLooks, AnOutlineRimsTheGlyphsWithoutMovingTheBox) {
  // The content stays 300x100 units while the window doubles, so an outline of 3 units should be 3
  // pixels wide, then 6.
  for (int scale : {1, 2}) {
    open(300 * scale, 100 * scale, 300, 100);
    rt::Text& text = layer().addText("Kestrand", "marker felt", 40, 150, 50);
    text.color = {1, 0, 0, 1};
    const rt::Size plain = platform->textMetrics().measure(text);
    // The two tests leave a gap in green between 60 and 200, so blended pixels where red meets
    // white count as neither fill nor rim.
    const auto isRed = [](std::array<int, 3> p) { return p[0] > 200 && p[1] < 60; };
    const auto isWhite = [](std::array<int, 3> p) { return p[0] > 200 && p[1] > 200; };
    // Taken before the outline is set, as the reference for both the glyphs' position and the
    // rim's width on each side.
    const Box fill = boxOf(shot(), isRed);
    text.outline = 3;
    const Frame frame = shot();
    const Box rim = boxOf(frame, isWhite);
    const Box outlinedFill = boxOf(frame, isRed);
    ASSERT_TRUE(fill.any() && rim.any()) << "scale " << scale;
    EXPECT_EQ(platform->textMetrics().measure(text), plain) << "the box stays";
    EXPECT_NEAR(outlinedFill.left, fill.left, 1) << "the glyphs stay put, scale " << scale;
    EXPECT_NEAR(outlinedFill.top, fill.top, 1) << "scale " << scale;
    for (int side : {fill.left - rim.left, rim.right - fill.right, fill.top - rim.top,
                     rim.bottom - fill.bottom}) {
      // The tolerance grows with the scale because edges are smoothed: 1 to 5 pixels pass at scale
      // 1, and 3 to 9 at scale 2.
      EXPECT_NEAR(side, 3 * scale, scale + 1) << "the rim is as wide as asked, scale " << scale;
    }
  }
}

TEST_F(SdlLooks, AnInsetKeepsWrappedLinesOffTheSidesOfTheirBox) {
  open(400, 400, 400, 400);
  rt::Text& text =
      layer().addText("one two three four five six seven eight nine ten", "arial", 30, 200, 200);
  text.wrapWidth = 300;  // the box spans 50..350
  text.color = {1, 1, 1, 1};
  const auto isInk = [](std::array<int, 3> p) { return p[0] > 100; };
  const Box wide = boxOf(shot(), isInk);
  const rt::Size before = platform->textMetrics().measure(text);
  // The inset applies to each side: 50 + 60 = 110 and 350 - 60 = 290. The checks below allow two
  // pixels beyond that for glyph edges.
  text.inset = 60;  // lines between 110 and 290
  const Box narrow = boxOf(shot(), isInk);
  const rt::Size after = platform->textMetrics().measure(text);
  // Shows that the lines came near the side without an inset, so the narrower result is due to the
  // inset.
  EXPECT_LT(wide.left, 80);
  EXPECT_GE(narrow.left, 108);
  EXPECT_LE(narrow.right, 292);
  EXPECT_EQ(after.width, 300) << "the box keeps its width";
  EXPECT_GT(after.height, before.height) << "narrower lines, more of them";
}

TEST_F(SdlLooks, ABackdropIsAPillBehindTheLinesOnly) {
  open(400, 200, 400, 200);
  rt::Text& text = layer().addText("Hint...", "arial", 30, 200, 100);
  text.color = {0, 0, 0, 1};
  text.backdrop = {1, 1, 1, 0.5f};
  text.backdropPadding = 10;
  const Frame frame = shot();
  // Half-transparent white over black gives about 128, which passes the threshold of 100, while
  // the black glyphs do not. The box therefore measures the backdrop.
  const Box pill = boxOf(frame, [](std::array<int, 3> p) { return p[0] > 100; });
  ASSERT_TRUE(pill.any());
  EXPECT_NEAR(rgb(frame, pill.left + (pill.right - pill.left) / 8, 100)[0], 128, 4) << "half white";
  EXPECT_LT(pill.right - pill.left, 200) << "as wide as the words, not the screen";
  EXPECT_GT(pill.bottom - pill.top, 30) << "taller than the glyphs";
  // The corner of the bounding box lies outside the curve of the pill; a square-cornered backdrop
  // would paint it.
  EXPECT_TRUE(near(rgb(frame, pill.left + 1, pill.top + 1), {0, 0, 0})) << "round ends";
}

TEST_F(SdlLooks, ABorderLiesInsideTheRectangleAndUnderNoFill) {
  open(200, 200, 200, 200);
  layer().addRoundRect(100, 100, 200, 200, 0, {0, 0, 1, 1});  // a blue ground
  rt::RoundRect& card = layer().addRoundRect(100, 100, 100, 100, 20, {0, 0, 0, 0.5f});
  card.borderWidth = 6;
  card.borderColor = {1, 1, 0, 1};
  const Frame frame = shot();
  // The card spans 50..150, so its border covers 50..56 on the left and 144..150 at the bottom.
  // Column 52 and row 147 fall inside those strips.
  EXPECT_TRUE(near(rgb(frame, 52, 100), {255, 255, 0})) << "the border, inside the edge";
  EXPECT_TRUE(near(rgb(frame, 100, 147), {255, 255, 0}));
  EXPECT_TRUE(near(rgb(frame, 47, 100), {0, 0, 255})) << "nothing outside the rectangle";
  // Half-transparent black over blue leaves (0, 0, 128). A border painted as a full yellow shape
  // beneath the fill would give about (128, 128, 0) here.
  EXPECT_TRUE(near(rgb(frame, 100, 100), {0, 0, 128}))
      << "the fill over the ground, not the border";
  // The corner's arc is centred on (70, 70) with radius 20; this pixel is about 27 away, so the
  // ground shows.
  EXPECT_TRUE(near(rgb(frame, 51, 51), {0, 0, 255})) << "round corners";
  EXPECT_EQ(card.bounds(), (rt::Rect{50, 50, 100, 100}));
}

}  // namespace
