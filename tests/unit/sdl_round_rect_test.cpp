// Rounded rectangles drawn in pieces (plain rectangles, cached corner textures) against the
// same shapes drawn as the triangle fan they stand for: every pixel must match, over a busy
// background, at whole and fractional positions, translucent and opaque, clipped or not.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/sdl/round_rect.h"
#include "tests/support/sdl_pattern_canvas.h"

namespace {

using rt::sdl::RoundRectFill;
using testing_support::differences;
using testing_support::PatternCanvas;

struct Case {
  std::string name;
  SDL_FRect rect;
  float radius;
  SDL_Color color;
  bool clip = false;
};

class SdlRoundRect : public ::testing::TestWithParam<Case> {};

TEST_P(SdlRoundRect, PiecesMatchTheTriangles) {
  const Case& c = GetParam();
  PatternCanvas pieces, triangles;
  ASSERT_TRUE(pieces.renderer && triangles.renderer) << SDL_GetError();
  const std::vector<Uint32> background = pieces.pixels();
  if (c.clip) {
    const SDL_Rect clip{60, 50, 250, 230};
    pieces.clip(clip);
    triangles.clip(clip);
  }
  RoundRectFill fast(pieces.renderer.get()), slow(triangles.renderer.get());
  // Twice: the second time from the cached corners.
  for (int round = 0; round < 2; ++round) {
    fast.draw(c.rect, c.radius, c.color);
    slow.drawAsTriangles(c.rect, c.radius, c.color);
    const std::vector<Uint32> want = triangles.pixels(), got = pieces.pixels();
    ASSERT_NE(want, background) << "the shape drew nothing";
    // The unused byte aside.
    EXPECT_EQ(differences(want, got, 0xffffff), "") << "round " << round;
    // Drawn again on what is there: a second coat darkens both alike.
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlRoundRect,
    ::testing::Values(
        Case{"HalfBlackPanel", {20, 27, 350, 340}, 33.75f, {0, 0, 0, 128}},
        Case{"OpaqueBlackPanel", {20.6f, 14.2f, 351.3f, 360.9f}, 40.5f, {0, 0, 0, 255}},
        Case{"TranslucentColour", {33.3f, 41.7f, 201.1f, 77.7f}, 17.3f, {200, 40, 90, 77}},
        Case{"Pill", {50.5f, 100.25f, 300, 60}, 30, {250, 250, 250, 200}},
        Case{"TallPill", {180.1f, 20.9f, 41, 300}, 20.5f, {10, 200, 10, 255}},
        Case{"TinyRadius", {10, 10, 100, 50}, 1.2f, {0, 0, 255, 128}},
        Case{"LargeRadius", {5.5f, 5.5f, 389, 389}, 194.5f, {0, 0, 0, 180}},
        Case{"SmallShape", {100.4f, 100.6f, 9, 7}, 3, {255, 255, 0, 255}},
        Case{"ClippedToTheContent", {20, 20, 360, 360}, 35, {0, 0, 0, 128}, true},
        Case{"PartlyOffTheCanvas", {-30.5f, 250.5f, 200, 200}, 35, {0, 0, 0, 128}},
        Case{"PlainRectangle", {30.5f, 30.5f, 100, 100}, 0, {0, 0, 0, 128}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
