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

namespace {

using rt::sdl::Owned;
using rt::sdl::RoundRectRing;

struct Case {
  std::string name;
  SDL_FRect rect;
  float radius, width;
  SDL_Color color;
  bool clip = false;
  Uint32 format = SDL_PIXELFORMAT_RGB888;  // the window's; ARGB8888 as a composed layer is
};

class SdlRoundRectRing : public ::testing::TestWithParam<Case> {
 protected:
  static constexpr int kSize = 400;

  // A canvas with a pattern under the ring so every blend shows.
  struct Canvas {
    Owned<SDL_Surface> surface;
    Owned<SDL_Renderer> renderer;
    explicit Canvas(Uint32 format)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, format)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr) {
      if (!surface) return;
      auto* pixels = static_cast<Uint32*>(surface->pixels);
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          pixels[y * surface->pitch / 4 + x] = static_cast<Uint32>(
              (x + y) * 3 % 256 << 24 | (x * 7) % 256 << 16 | (y * 5) % 256 << 8 | (x * y) % 256);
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
};

TEST_P(SdlRoundRectRing, PiecesMatchTheStrip) {
  const Case& c = GetParam();
  Canvas pieces(c.format), strip(c.format);
  ASSERT_TRUE(pieces.renderer && strip.renderer) << SDL_GetError();
  const std::vector<Uint32> background = pieces.pixels();
  if (c.clip) {
    const SDL_Rect clip{60, 50, 250, 230};
    SDL_RenderSetClipRect(pieces.renderer.get(), &clip);
    SDL_RenderSetClipRect(strip.renderer.get(), &clip);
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
    int differing = 0, firstX = -1, firstY = -1;
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (((want[i] ^ got[i]) & mask) == 0) continue;
      if (differing++ == 0)
        firstX = static_cast<int>(i % kSize), firstY = static_cast<int>(i / kSize);
    }
    EXPECT_EQ(differing, 0) << "round " << round << ", first at " << firstX << "," << firstY;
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
