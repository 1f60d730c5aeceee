// What the SDL backend draws, read back from its own frames: letterbox, alpha, rounded
// corners, image sampling and variants, placeholders, and texts measured where they are drawn.
// Fixture images are drawn and saved by the backend itself, so no image tool is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "runtime/engine.h"
#include "runtime/sdl/platform.h"
#include "tests/support/sdl_canvas.h"

namespace {

namespace fs = std::filesystem;
using rt::Color;
using rt::Engine;
using rt::sdl::Frame;

// Takes the strongest channel, so pure red or blue counts as bright as white: both give 255. The
// ink search and the grey-level checks rest on this.
int brightness(const Frame& frame, int x, int y) {
  const auto p = frame.pixel(x, y);
  return std::max({p[0], p[1], p[2]});
}

::testing::AssertionResult hasColor(const Frame& frame, int x, int y, std::array<int, 3> want,
                                    int tolerance = 3) {
  // The tolerance holds for each channel on its own, not for their sum. The first channel outside
  // it ends the check, with the whole pixel in the failure message.
  const auto p = frame.pixel(x, y);
  for (int i = 0; i < 3; ++i) {
    if (std::abs(p[i] - want[i]) > tolerance) {
      return ::testing::AssertionFailure()
             << "pixel " << x << "," << y << " is " << int(p[0]) << "," << int(p[1]) << ","
             << int(p[2]) << ", want " << want[0] << "," << want[1] << "," << want[2];
    }
  }
  return ::testing::AssertionSuccess();
}

// The bright pixels' bounding box.
struct Ink {
  // Starts inside out, so the first bright pixel sets all four sides. The edges are inclusive:
  // left 10 and right 12 make a width of 3. While right is still -1 the box is empty and width()
  // and height() mean nothing, so check any() first.
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  bool any() const { return right >= 0; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

Ink inkOf(const Frame& frame) {
  Ink ink;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      // The cut at 100 of 255 leaves out faint antialiased edge pixels, so the box can come out
      // slightly smaller than the glyphs' full coverage.
      if (brightness(frame, x, y) < 100) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

// Draws one pixel per content unit and saves the frame as a PNG fixture.
void savePattern(const fs::path& png, int width, int height,
                 const std::function<Color(int, int)>& colorAt) {
  // ASSERT_TRUE returns from this function alone, which is why it must return void; the caller
  // runs on with its next fixture after a failure here.
  auto platform = testing_support::openHeadless(width, height, png.parent_path());
  ASSERT_TRUE(platform);
  platform->setContentSize(width, height);
  Engine engine(static_cast<float>(width), static_cast<float>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rectangles are placed by their centre. The half unit puts the square for x = 3 at 3..4,
      // exactly over pixel 3, so no colour bleeds into its neighbours.
      engine.overlays().addRoundRect(x + 0.5f, y + 0.5f, 1, 1, 0, colorAt(x, y));
    }
  }
  ASSERT_TRUE(platform->writeScreenshot(engine, png));
}

class SdlRender : public testing_support::SdlCanvasTest<SdlRender> {
 public:
  static inline const testing_support::FontPatterns kFonts{{"marker felt", "Comic Neue:bold"},
                                                           {"chalkduster", "Humor Sans"},
                                                           {"arial", "Liberation Sans"}};

 protected:
  // Runs once for each test suite built on this class, so the letterbox and text suites draw their
  // fixtures again. makeAssets has to come first, because the paths below are built from assets().
  static void SetUpTestSuite() {
    makeAssets("kestrand_sdl_render");
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    const Color black{0, 0, 0, 1};
    // Four different colours, so that a swapped row or column shows: red and green on top, blue
    // and white below.
    savePattern(assets() / "quad.png", 2, 2, [&](int x, int y) {
      return y == 0 ? (x == 0 ? red : green) : (x == 0 ? blue : white);
    });
    // Black and white alternate at every pixel, so averaging gives a mid grey while picking single
    // pixels gives pure black or white. The scaling tests tell the two apart by that.
    savePattern(assets() / "checker.png", 64, 64,
                [&](int x, int y) { return (x + y) % 2 == 0 ? black : white; });
    savePattern(assets() / "white.png", 8, 8, [&](int, int) { return white; });
    savePattern(assets() / "pic.png", 8, 8, [&](int, int) { return red; });
    // Blue where pic.png is red: the colour on screen tells which of the two files was drawn.
    savePattern(assets() / "pic@2x.png", 16, 16, [&](int, int) { return blue; });
    // The file exists but can't be decoded, which is a different failure from a name with no file
    // behind it.
    std::ofstream(assets() / "broken.png") << "not a picture";
  }
};

struct LetterboxCase {
  int pixelW, pixelH, contentW, contentH;
  std::vector<std::pair<int, int>> bars, content;  // pixels that must be black / white
};

class SdlLetterbox : public SdlRender, public testing::WithParamInterface<LetterboxCase> {};

// The smaller of the two ratios sets the scale. For 800 by 1200 in 1000 by 1000 these are 1.25 and
// 5/6; at 5/6 the content is 667 pixels wide, leaving bars of about 167 on either side. The second
// case is the same turned on its side, and the third fits exactly, so it has no bars and its
// corners must be white.
TEST_P(SdlLetterbox, ContentIsScaledAndCentredWithBlackBars) {
  const LetterboxCase& c = GetParam();
  open(c.pixelW, c.pixelH, c.contentW, c.contentH);
  EXPECT_EQ(platform->pixelSize(), std::pair(c.pixelW, c.pixelH));
  // Far larger than the content area: whatever lies outside it must be clipped.
  layer().addRoundRect(c.contentW / 2.0f, c.contentH / 2.0f, c.contentW * 4.0f, c.contentH * 4.0f,
                       0, {1, 1, 1, 1});
  const Frame frame = shot();
  ASSERT_EQ(frame.width, c.pixelW);
  // The points near an edge keep some 7 pixels away from it (160 and 175 around 166.7), so how the
  // edge itself is rounded doesn't matter here.
  for (auto [x, y] : c.bars) EXPECT_TRUE(hasColor(frame, x, y, {0, 0, 0}));
  for (auto [x, y] : c.content) EXPECT_TRUE(hasColor(frame, x, y, {255, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlLetterbox,
                         testing::Values(
                             // Scale 5/6: the content spans pixels 167 to 833 across.
                             LetterboxCase{1000,
                                           1000,
                                           800,
                                           1200,
                                           {{0, 500}, {160, 0}, {840, 999}, {999, 500}},
                                           {{175, 0}, {500, 500}, {825, 999}}},
                             LetterboxCase{1000,
                                           1000,
                                           1200,
                                           800,
                                           {{500, 0}, {0, 160}, {999, 840}},
                                           {{0, 175}, {999, 500}, {500, 825}}},
                             LetterboxCase{
                                 1200, 1200, 1200, 1200, {}, {{0, 0}, {1199, 1199}, {600, 600}}}),
                         [](const testing::TestParamInfo<LetterboxCase>& info) {
                           // The index serves as the name because gtest accepts only letters,
                           // digits and underscores, and the names must differ.
                           return "case" + std::to_string(info.index);
                         });

TEST_F(SdlRender, AlphaMultipliesDownTheTreeAndHiddenThingsAreNotDrawn) {
  open(100, 100, 100, 100);
  struct Case {
    float x, groupAlpha, rectAlpha, fillAlpha;
    bool visible;
    int want;
  };
  // The expected level is 255 times the product of the three alphas: 0.5 * 0.5 * 1 gives 63.75, so
  // 64, and a fill alpha of 0.5 alone gives 128. The last two must leave the black background
  // untouched, one by its flag and one by its group's zero alpha.
  const Case cases[] = {{10, 1, 1, 1, true, 255},
                        {30, 0.5f, 0.5f, 1, true, 64},
                        {50, 1, 1, 0.5f, true, 128},
                        {70, 1, 1, 1, false, 0},
                        {90, 0, 1, 1, true, 0}};
  for (const Case& c : cases) {
    // A group for each case, so that one case's group alpha can't dim the others in the shared
    // frame.
    rt::Group& group = layer().addGroup();
    group.alpha = c.groupAlpha;
    rt::RoundRect& rect = group.addRoundRect(c.x, 50, 10, 10, 0, {1, 1, 1, c.fillAlpha});
    rect.alpha = c.rectAlpha;
    rect.visible = c.visible;
  }
  const Frame frame = shot();
  for (const Case& c : cases) {
    EXPECT_NEAR(brightness(frame, static_cast<int>(c.x), 50), c.want, 3) << "at x " << c.x;
  }
}

TEST_F(SdlRender, GroupsOffsetTheirChildren) {
  open(100, 100, 100, 100);
  rt::Group& group = layer().addGroup();
  group.x = 40;
  group.y = 20;
  group.addRoundRect(10, 10, 10, 10, 0, {1, 1, 1, 1});
  const Frame frame = shot();
  // The child's centre lands at 40 + 10, 20 + 10. The next check reads the place it would have
  // taken had the offset been ignored.
  EXPECT_TRUE(hasColor(frame, 50, 30, {255, 255, 255}));
  EXPECT_TRUE(hasColor(frame, 10, 10, {0, 0, 0}));
}

TEST_F(SdlRender, RoundedCornersScaleWithTheContent) {
  for (int scale : {1, 2}) {
    open(200 * scale, 200 * scale, 200, 200);
    // Spans 50..150; the corner circles have their centres 30 in from each side.
    layer().addRoundRect(100, 100, 100, 100, 30, {1, 1, 1, 1});
    const Frame frame = shot();
    // Takes content units and turns them into device pixels, so the same points serve both scales:
    // 55 reads pixel 55, then 110.
    auto at = [&](double x, double y) {
      return brightness(frame, static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    EXPECT_EQ(at(100, 100), 255) << "scale " << scale;
    EXPECT_EQ(at(51, 100), 255) << "edge middle, scale " << scale;
    EXPECT_EQ(at(100, 149), 255) << "edge middle, scale " << scale;
    // The top left circle is centred on 80,80. Its point 55,55 lies 35.4 away, beyond the radius
    // of 30, so it stays black; 62,62 below lies 25.5 away and must be filled.
    for (auto [x, y] : {std::pair{55.0, 55.0}, {145.0, 55.0}, {55.0, 145.0}, {145.0, 145.0}}) {
      EXPECT_EQ(at(x, y), 0) << "corner " << x << "," << y << ", scale " << scale;
    }
    EXPECT_EQ(at(62, 62), 255) << "inside the arc, scale " << scale;
  }
}

// Each source pixel covers 25 by 50 device pixels. The left image spans 0..50 with its seam at 25,
// so columns 24 and 25 are the last red and the first green; the right one has its seam at 75. The
// tint multiplies channel by channel, hence green under a red tint turns black.
TEST_F(SdlRender, MagnifiedImagesKeepHardPixelEdgesAndTakeTheTint) {
  open(100, 100, 100, 100);
  rt::Image& plain = layer().addImage("quad.png", 25, 50, 50, 100);
  rt::Image& tinted = layer().addImage("quad.png", 75, 50, 50, 100);
  tinted.color = {1, 0, 0, 1};
  (void)plain;
  // The second frame draws from a copy scaled once: it must look the same.
  for (int round = 0; round < 2; ++round) {
    const Frame frame = shot();
    EXPECT_TRUE(hasColor(frame, 24, 10, {255, 0, 0})) << "round " << round;
    EXPECT_TRUE(hasColor(frame, 25, 10, {0, 255, 0})) << "nearest: no blend at the seam";
    EXPECT_TRUE(hasColor(frame, 10, 75, {0, 0, 255}));
    EXPECT_TRUE(hasColor(frame, 40, 75, {255, 255, 255}));
    EXPECT_TRUE(hasColor(frame, 60, 10, {255, 0, 0})) << "red tint keeps red";
    EXPECT_TRUE(hasColor(frame, 90, 10, {0, 0, 0})) << "red tint over green";
    EXPECT_TRUE(hasColor(frame, 90, 75, {255, 0, 0})) << "red tint over white";
  }
}

TEST_F(SdlRender, MinifiedImagesAreAveraged) {
  open(64, 64, 64, 64);
  // At half size each drawn pixel covers two black and two white source pixels, about 128 on
  // average. Picking a single source pixel would give 0 or 255, outside the 64 to 192 band.
  layer().addImage("checker.png", 16, 16, 32, 32);
  for (int round = 0; round < 2; ++round) {
    const Frame frame = shot();
    for (int y = 4; y < 28; y += 5) {
      for (int x = 4; x < 28; x += 5) {
        const int level = brightness(frame, x, y);
        EXPECT_GT(level, 64) << x << "," << y << " round " << round;
        EXPECT_LT(level, 192) << x << "," << y << " round " << round;
      }
    }
  }
}

TEST_F(SdlRender, AnImageFirstDrawnSmallIsSharpWhenDrawnAtFullSizeLater) {
  open(128, 128, 128, 128);
  rt::Image& image = layer().addImage("checker.png", 64, 64, 32, 32);
  // Two calls to shot(), so two frames are drawn from the averaged small size before the image
  // grows.
  ASSERT_GT(brightness(shot(), 64, 64), 64);
  ASSERT_LT(brightness(shot(), 64, 64), 192);
  for (float size : {64.0f, 128.0f}) {
    // The same image object grows, so anything kept from the small drawing would show up as grey.
    // At 64 the image is one to one, at 128 each source pixel fills a 2 by 2 block; in both, a
    // sharp picture has levels near 0 or 255 and nothing between.
    image.width = image.height = size;
    for (int round = 0; round < 2; ++round) {
      const Frame frame = shot();
      for (int x = 40; x < 48; ++x) {
        const int level = brightness(frame, x, 50);
        EXPECT_TRUE(level < 10 || level > 245) << "size " << size << " x " << x << ": " << level;
      }
    }
  }
}

TEST_F(SdlRender, OpaqueImagesFadeWithTheirAlpha) {
  open(100, 100, 100, 100);
  rt::Image& image = layer().addImage("white.png", 50, 50, 40, 40);
  image.alpha = 0.5f;
  for (int round = 0; round < 2; ++round) {
    EXPECT_NEAR(brightness(shot(), 50, 50), 128, 3) << "round " << round;
  }
  // Back to full on the same image: the earlier fade must leave nothing behind, so the level has
  // to be exactly 255.
  image.alpha = 1;
  EXPECT_EQ(brightness(shot(), 50, 50), 255);
}

TEST_F(SdlRender, HighResolutionVariantFromThirteenTenthsPixelsPerUnit) {
  struct Case {
    int pixels;
    std::array<int, 3> want;
  };
  // The limit is inclusive: 130 pixels for 100 units is 1.3 and takes the blue variant, 129 is
  // 1.29 and stays with the red one. The image covers 52 pixels at 1.3, more than either file
  // holds, so the choice follows the scale and not the file's size.
  for (const Case& c : {Case{130, {0, 0, 255}}, Case{129, {255, 0, 0}}, Case{100, {255, 0, 0}}}) {
    open(c.pixels, c.pixels, 100, 100);
    layer().addImage("pic.png", 50, 50, 40, 40);
    EXPECT_TRUE(hasColor(shot(), c.pixels / 2, c.pixels / 2, c.want)) << c.pixels << " pixels";
  }
}

TEST_F(SdlRender, MissingAndBrokenImagesDrawAPlaceholderNamedOnce) {
  open(100, 100, 100, 100);
  layer().addImage("nope.png", 25, 50, 40, 40);
  layer().addImage("broken.png", 75, 50, 40, 40);
  testing::internal::CaptureStderr();
  // Two frames under one capture, so a message repeated on each draw would be caught.
  Frame frame = shot();
  frame = shot();
  const std::string err = testing::internal::GetCapturedStderr();
  // Off the cross and the border: boxes span 5..45 and 55..95 across, 30..70 down.
  for (int x : {20, 70}) EXPECT_TRUE(hasColor(frame, x, 35, {255, 0, 255}, 10)) << x;
  // First and last position agree when the message occurs once. They also agree when it is absent,
  // as both are npos, so the check after this one is needed too.
  EXPECT_EQ(err.find("kestrand: missing image nope.png\n"),
            err.rfind("kestrand: missing image nope.png"));
  EXPECT_NE(err.find("kestrand: missing image nope.png\n"), std::string::npos) << err;
  EXPECT_NE(err.find("kestrand: missing image broken.png"), std::string::npos) << err;
  // Counts the bare file name, so a second message of any wording that names the file fails as
  // well.
  EXPECT_EQ(err.find("broken.png"), err.rfind("broken.png")) << err;
}

TEST_F(SdlRender, ScreenshotToAnUnwritablePlaceFailsWithADiagnostic) {
  open(50, 50, 50, 50);
  testing::internal::CaptureStderr();
  // Nothing creates the folders "no/such", so the write has nowhere to go. The failure must show
  // both in the return value and on stderr.
  EXPECT_FALSE(platform->writeScreenshot(*engine, assets() / "no" / "such" / "dir.png"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("kestrand: screenshot"), std::string::npos);
}

// Texts: the ink lies inside the measured box and fills most of it, at any scale.
struct TextCase {
  const char* font;
  const char* text;
  // 0 leaves the text unwrapped, with a measured width of its own; otherwise the measured width is
  // this value itself.
  float wrapWidth;
};

// Serves both TEST_P and TEST_F. The plain tests further down have no parameter and must not call
// GetParam().
class SdlText : public SdlRender, public testing::WithParamInterface<TextCase> {};

TEST_P(SdlText, InkFillsTheMeasuredBoxAtEveryScale) {
  const TextCase& c = GetParam();
  rt::Size sizes[2];
  for (int scale : {1, 2}) {
    open(400 * scale, 600 * scale, 400, 600);
    rt::Text& text = layer().addText(c.text, c.font, 30, 200, 300);
    text.wrapWidth = c.wrapWidth;
    text.color = {1, 1, 1, 1};
    // Measured in content units, while the ink is in device pixels, so the box is scaled before
    // comparing: a width of 240 at scale 2 spans pixels 160 to 640.
    const rt::Size size = platform->textMetrics().measure(text);
    sizes[scale - 1] = size;
    const Ink ink = inkOf(shot());
    ASSERT_TRUE(ink.any());
    const double left = (200 - size.width / 2) * scale, right = (200 + size.width / 2) * scale;
    const double top = (300 - size.height / 2) * scale, bottom = (300 + size.height / 2) * scale;
    // Two device pixels of slack at either scale, for rounding and antialiasing at the glyphs'
    // edges.
    EXPECT_GE(ink.left, left - 2) << "scale " << scale;
    EXPECT_LE(ink.right, right + 2) << "scale " << scale;
    EXPECT_GE(ink.top, top - 2) << "scale " << scale;
    EXPECT_LE(ink.bottom, bottom + 2) << "scale " << scale;
    EXPECT_GT(ink.height(), 0.5 * (bottom - top)) << "scale " << scale;
    // The width is checked for fill only when unwrapped. A wrapped text's box is as wide as
    // wrapWidth however short its lines turn out, so there the exact width is checked instead.
    if (c.wrapWidth == 0) {
      EXPECT_GT(ink.width(), 0.85 * (right - left)) << "scale " << scale;
    } else {
      EXPECT_EQ(size.width, c.wrapWidth);
    }
  }
  // Rasterised anew for the device, the size in content units barely moves.
  EXPECT_NEAR(sizes[1].width, sizes[0].width, 0.08 * sizes[0].width);
  EXPECT_NEAR(sizes[1].height, sizes[0].height, 0.08 * sizes[0].height);
}

// The first text holds a typographic apostrophe, several bytes in UTF-8. The last breaks at its
// newline without wrapping, so its box has to be as wide as its longer line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlText,
    testing::Values(TextCase{"marker felt", "Kestrand’s first album", 0},
                    TextCase{"chalkduster", "Loading...", 0},
                    TextCase{"arial", "Score: 12 / 50", 0},
                    TextCase{"marker felt", "Which song did Kestrand write first, and where?", 300},
                    TextCase{"arial", "Two lines\nof text", 0}),
    [](const testing::TestParamInfo<TextCase>& info) {
      return "case" + std::to_string(info.index);
    });

TEST_F(SdlText, WrappedAndBrokenLinesMeasureTheirLines) {
  open(400, 600, 400, 600);
  // Measures without drawing a frame.
  auto measure = [&](const char* s, float wrap) {
    rt::Text& text = layer().addText(s, "arial", 30, 200, 300);
    text.wrapWidth = wrap;
    return platform->textMetrics().measure(text);
  };
  const rt::Size one = measure("Kestrand", 0);
  const rt::Size two = measure("Kestrand\nKestrand", 0);
  const rt::Size wrapped = measure("one two three four five six seven eight nine ten", 150);
  // A line break adds one line's height, within a tenth of a line, and leaves the width at that of
  // the widest line instead of the sum.
  EXPECT_NEAR(two.height, 2 * one.height, 0.1 * one.height);
  EXPECT_NEAR(two.width, one.width, 2);
  EXPECT_EQ(wrapped.width, 150);
  // At size 30 these ten words need at least three lines of 150 units; the factor 0.9 lets lines
  // sit a little closer than single ones measure.
  EXPECT_GE(wrapped.height, 3 * one.height * 0.9);
}

TEST_F(SdlText, WrappedLinesSitInTheirBoxAsAligned) {
  struct Case {
    rt::TextAlign align;
    const char* what;
  };
  for (const Case& c : {Case{rt::TextAlign::Left, "left"}, Case{rt::TextAlign::Center, "centre"},
                        Case{rt::TextAlign::Right, "right"}}) {
    // The ink is taken over the whole frame, so each alignment needs a canvas holding just its own
    // text. One pixel per unit here, so ink and box compare directly.
    open(400, 600, 400, 600);
    rt::Text& text = layer().addText("Hi\nHi", "arial", 30, 200, 300);
    text.wrapWidth = 300;  // the box spans 50..350
    text.align = c.align;
    text.color = {1, 1, 1, 1};
    const Ink ink = inkOf(shot());
    ASSERT_TRUE(ink.any()) << c.what;
    if (c.align == rt::TextAlign::Left) {
      // Up to 10 units are allowed for the blank space beside the letter, but none of the ink may
      // start before the box.
      EXPECT_LE(ink.left, 60) << c.what;
      EXPECT_GE(ink.left, 50) << c.what;
    } else if (c.align == rt::TextAlign::Right) {
      EXPECT_GE(ink.right, 340) << c.what;
      EXPECT_LE(ink.right, 350) << c.what;
    } else {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, 200, 5) << c.what;
    }
  }
}

TEST_F(SdlText, TextsTakeTheirColourAndAlpha) {
  open(200, 100, 200, 100);
  rt::Text& text = layer().addText("MMMM", "arial", 60, 100, 50);
  text.color = {1, 0, 0, 1};
  // Finds the pixel with the strongest red, which lies in a stroke's fully covered core; the
  // antialiased edges are weaker and would hide the text's true colour. A frame without red gives
  // 0,0,0.
  auto reddest = [&](const Frame& frame) {
    std::array<int, 3> best{0, 0, 0};
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const auto p = frame.pixel(x, y);
        if (p[0] > best[0]) best = {p[0], p[1], p[2]};
      }
    }
    return best;
  };
  auto full = reddest(shot());
  EXPECT_EQ(full[0], 255);
  // White text would also reach 255 in red, so green has to be 0 for the colour to count as
  // applied.
  EXPECT_EQ(full[1], 0);
  text.alpha = 0.5f;
  EXPECT_NEAR(reddest(shot())[0], 128, 3);
}

TEST_F(SdlText, AFaceThatIsNotInstalledFallsBackNamedOnce) {
  open(200, 100, 200, 100);
  rt::Text& text = layer().addText("Fallback", "no such face", 30, 100, 50);
  text.color = {1, 1, 1, 1};
  testing::internal::CaptureStderr();
  Frame frame = shot();
  frame = shot();
  const std::string err = testing::internal::GetCapturedStderr();
  // The text must still appear, drawn with some other face.
  EXPECT_TRUE(inkOf(frame).any());
  EXPECT_NE(err.find("kestrand: font \"no such face\""), std::string::npos) << err;
  // Looks for the general prefix instead of the face's name, so a second font message about any
  // face fails too.
  EXPECT_EQ(err.find("kestrand: font"), err.rfind("kestrand: font")) << err;
}

}  // namespace
