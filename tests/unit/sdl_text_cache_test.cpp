// Text textures kept between frames: within their byte budget, the longest unused dropped first,
// and never one the frame draws.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/node.h"
#include "runtime/sdl/budgets.h"
#include "runtime/sdl/font_library.h"
#include "runtime/sdl/text_renderer.h"

namespace {

using rt::sdl::Owned;
using rt::sdl::TextRenderer;

class SdlTextCache : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ttf.ready) << TTF_GetError();
    ASSERT_TRUE(surface && renderer) << SDL_GetError();
  }

  // A wrapped paragraph of a few hundred kilobytes, different for each n.
  static std::unique_ptr<rt::Text> paragraph(int n) {
    auto text = std::make_unique<rt::Text>(
        "Paragraph " + std::to_string(n) + " runs on over a few lines of words", "sans", 48);
    text->wrapWidth = 500;
    return text;
  }
  // Renders `text` and says whether that rasterised it (a miss) rather than finding it kept.
  bool rasterises(const rt::Text& text) {
    const std::uint64_t before = texts.made();
    texts.render(text);
    return texts.made() != before;
  }

  struct Ttf {  // first in, last out: the fonts close before it quits
    bool ready = TTF_Init() == 0;
    ~Ttf() {
      if (ready) TTF_Quit();
    }
  } ttf;
  Owned<SDL_Surface> surface{
      SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
  Owned<SDL_Renderer> renderer{SDL_CreateSoftwareRenderer(surface.get())};
  rt::sdl::FontLibrary fonts{{{"sans", "Liberation Sans"}}};
  rt::Viewport view = rt::Viewport::fit(600, 600, 600, 600);
  TextRenderer texts{renderer.get(), fonts, view};
};

TEST_F(SdlTextCache, KeepsTheMostRecentWithinTheBudgetAndWhatTheFrameDraws) {
  const rt::Text label("Next", "sans", 40);  // drawn every frame, as a button's label is
  constexpr int kFrames = 300;               // well past filling the budget
  std::size_t largest = 0;
  bool full = false;
  // One new paragraph a frame.
  for (int frame = 0; frame < kFrames; ++frame) {
    ASSERT_EQ(rasterises(label), frame == 0) << "frame " << frame;
    const std::size_t before = texts.bytes();
    ASSERT_TRUE(rasterises(*paragraph(frame)));
    largest = std::max(largest, texts.bytes() - before);
    texts.endFrame();
    full = full || texts.bytes() + largest > rt::sdl::budget::kTextBytes;
    if (full) {
      // From here on neither above the budget nor emptied to refill it.
      ASSERT_LE(texts.bytes(), rt::sdl::budget::kTextBytes) << "frame " << frame;
      ASSERT_GT(texts.bytes() + largest, rt::sdl::budget::kTextBytes) << "frame " << frame;
    }
  }
  ASSERT_TRUE(full) << "the paragraphs never filled the budget";
  // The last paragraphs are still kept, the first long gone.
  EXPECT_FALSE(rasterises(*paragraph(kFrames - 1)));
  EXPECT_FALSE(rasterises(*paragraph(kFrames - 2)));
  EXPECT_TRUE(rasterises(*paragraph(0)));
}

TEST_F(SdlTextCache, NeverDropsATextTheFrameDraws) {
  // One frame drawing more than the budget holds: everything it drew survives its end.
  std::vector<std::unique_ptr<rt::Text>> drawn;
  for (int n = 0; texts.bytes() <= rt::sdl::budget::kTextBytes + (1u << 20); ++n) {
    drawn.push_back(paragraph(n));
    texts.render(*drawn.back());
    ASSERT_LT(n, 2000);
  }
  texts.endFrame();
  for (const auto& text : drawn) EXPECT_FALSE(rasterises(*text)) << text->text;
}

// A run that only measures (no frame ends, as at --time-scale 0) keeps within the budget too,
// and what the frame under way drew stays.
TEST_F(SdlTextCache, TextsOnlyMeasuredAreTrimmedWithNoFrameEnding) {
  const rt::Text label("Next", "sans", 40);
  texts.render(label);  // drawn in the frame under way
  std::size_t largest = 0;
  for (int n = 0; n < 400; ++n) {
    const std::size_t before = texts.bytes();
    texts.measure(*paragraph(n));
    largest = std::max(largest, texts.bytes() > before ? texts.bytes() - before : 0);
    ASSERT_LE(texts.bytes(), rt::sdl::budget::kTextBytes + largest) << "text " << n;
  }
  ASSERT_GT(texts.made(), 400u - 1) << "every paragraph was rasterised to be measured";
  EXPECT_FALSE(rasterises(label));
  EXPECT_FALSE(rasterises(*paragraph(399)));
  EXPECT_TRUE(rasterises(*paragraph(0)));
}

}  // namespace
