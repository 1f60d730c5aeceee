// Rounded rectangles drawn in pieces (plain rectangles, cached corner textures) against the
// same shapes drawn as the triangle fan they stand for: every pixel must match, over a busy
// background, at whole and fractional positions, translucent and opaque, clipped or not.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/sdl/round_rect.h"

namespace {

using rt::sdl::Owned;
using rt::sdl::RoundRectFill;

struct Case {
  std::string name;
  SDL_FRect rect;
  float radius;
  SDL_Color color;
  bool clip = false;
};

class SdlRoundRect : public ::testing::TestWithParam<Case> {
 protected:
  static constexpr int kSize = 400;

  // A canvas as the window's surface is, with a pattern under the shape so every blend shows.
  struct Canvas {
    Owned<SDL_Surface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGB888)};
    Owned<SDL_Renderer> renderer{SDL_CreateSoftwareRenderer(surface.get())};
    Canvas() {
      auto* pixels = static_cast<Uint32*>(surface->pixels);
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          pixels[y * surface->pitch / 4 + x] =
              static_cast<Uint32>((x * 7) % 256 << 16 | (y * 5) % 256 << 8 | (x * y) % 256);
        }
      }
    }
    std::vector<Uint32> pixels() {
      SDL_RenderFlush(renderer.get());
      std::vector<Uint32> out(static_cast<std::size_t>(kSize) * kSize);
      for (int y = 0; y < kSize; ++y) {
        std::memcpy(&out[static_cast<std::size_t>(y) * kSize],
                    static_cast<Uint8*>(surface->pixels) + y * surface->pitch, kSize * 4);
      }
      return out;
    }
  };

  static void prepare(Canvas& canvas, const Case& c) {
    if (!c.clip) return;
    const SDL_Rect clip{60, 50, 250, 230};
    SDL_RenderSetClipRect(canvas.renderer.get(), &clip);
  }
};

TEST_P(SdlRoundRect, PiecesMatchTheTriangles) {
  const Case& c = GetParam();
  Canvas pieces, triangles;
  ASSERT_TRUE(pieces.renderer && triangles.renderer) << SDL_GetError();
  const std::vector<Uint32> background = pieces.pixels();
  prepare(pieces, c);
  prepare(triangles, c);
  RoundRectFill fast(pieces.renderer.get()), slow(triangles.renderer.get());
  // Twice: the second time from the cached corners.
  for (int round = 0; round < 2; ++round) {
    fast.draw(c.rect, c.radius, c.color);
    slow.drawAsTriangles(c.rect, c.radius, c.color);
    const std::vector<Uint32> want = triangles.pixels(), got = pieces.pixels();
    ASSERT_NE(want, background) << "the shape drew nothing";
    int differing = 0, firstX = -1, firstY = -1;
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (((want[i] ^ got[i]) & 0xffffff) == 0) continue;  // the unused byte aside
      if (differing++ == 0)
        firstX = static_cast<int>(i % kSize), firstY = static_cast<int>(i / kSize);
    }
    EXPECT_EQ(differing, 0) << "round " << round << ", first at " << firstX << "," << firstY;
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
