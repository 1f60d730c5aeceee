// Border rings drawn in pieces (cached corner textures, the straight stretches left to the
// renderer) against the same rings drawn as the one strip of triangles they stand for: every
// pixel must match, over a busy background, at whole and fractional positions, translucent and
// opaque, thin and solid, clipped or not, on the window's kind of surface and on one with alpha.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/sdl/round_rect_ring.h"
#include "tests/support/sdl_pattern_canvas.h"

namespace {

using rt::sdl::RoundRectRing;
using testing_support::differences;
using testing_support::PatternCanvas;

struct Case {
  std::string name;
  SDL_FRect rect;
  float radius, width;
  SDL_Color color;
  bool clip = false;
  Uint32 format = SDL_PIXELFORMAT_RGB888;  // the window's; ARGB8888 as a composed layer is
};

class SdlRoundRectRing : public ::testing::TestWithParam<Case> {};

TEST_P(SdlRoundRectRing, PiecesMatchTheStrip) {
  const Case& c = GetParam();
  PatternCanvas pieces(c.format), strip(c.format);
  ASSERT_TRUE(pieces.renderer && strip.renderer) << SDL_GetError();
  const std::vector<Uint32> background = pieces.pixels();
  if (c.clip) {
    const SDL_Rect clip{60, 50, 250, 230};
    pieces.clip(clip);
    strip.clip(clip);
  }
  // The unused byte of the window's format aside.
  const Uint32 mask = SDL_ISPIXELFORMAT_ALPHA(c.format) ? 0xffffffff : 0xffffff;
  RoundRectRing fast, slow;
  // Twice: the second time from the cached corners, over the first coat.
  for (int round = 0; round < 2; ++round) {
    fast.draw(pieces.renderer.get(), c.rect, c.radius, c.width, c.color);
    slow.drawAsTriangles(strip.renderer.get(), c.rect, c.radius, c.width, c.color);
    const std::vector<Uint32> want = strip.pixels(), got = pieces.pixels();
    ASSERT_NE(want, background) << "the ring drew nothing";
    EXPECT_EQ(differences(want, got, mask), "") << "round " << round;
  }
}

constexpr SDL_Color kGold{242, 194, 79, 255};
constexpr SDL_Color kHalfGold{242, 194, 79, 128};

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlRoundRectRing,
    ::testing::Values(
        // The game's cards at 1080 pixels wide: radius 25 or 35 units, a border of 6.
        Case{"HalfShownPanel", {20, 27, 350, 340}, 33.75f, 8.1f, kHalfGold},
        Case{"OpaqueCard", {20.6f, 14.2f, 351.3f, 360.9f}, 47.25f, 8.1f, kGold},
        Case{"AtOneToOne", {30, 40, 300, 200}, 25, 6, kGold},
        Case{"ThinTranslucent", {33.3f, 41.7f, 201.1f, 77.7f}, 17.3f, 1.5f, {200, 40, 90, 77}},
        Case{"WiderThanItsRadius", {50.5f, 60.25f, 200, 120}, 4, 12, kHalfGold},
        Case{"TinyRadius", {10, 10, 100, 50}, 1.2f, 3, {0, 0, 255, 128}},
        Case{"Square", {30.5f, 30.5f, 100, 100}, 0, 5, kHalfGold},
        Case{"LargeRadius", {5.5f, 5.5f, 389, 389}, 194.5f, 10, {0, 0, 0, 180}},
        Case{"Solid", {100.4f, 100.6f, 20, 16}, 6, 10, kGold},
        Case{"ClippedToTheContent", {80, 70, 300, 300}, 35, 8.1f, kHalfGold, true},
        Case{"PartlyOffTheCanvas", {-30.5f, 250.5f, 200, 200}, 35, 8.1f, kHalfGold},
        Case{"OnALayerWithAlpha",
             {20, 27, 350, 340},
             33.75f,
             8.1f,
             kHalfGold,
             false,
             SDL_PIXELFORMAT_ARGB8888},
        Case{"OpaqueOnALayerWithAlpha",
             {20.6f, 14.2f, 351.3f, 360.9f},
             47.25f,
             8.1f,
             kGold,
             false,
             SDL_PIXELFORMAT_ARGB8888}),
    [](const auto& info) { return info.param.name; });

}  // namespace
