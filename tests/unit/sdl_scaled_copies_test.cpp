// A scaled copy stands for its picture only where it draws the very pixels the renderer's own
// scaled drawing of the picture does: enlarged and shrunk, plain, faded and tinted, over a
// background that shows every rounding of a partly transparent rim.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "runtime/sdl/scaled_copies.h"

namespace {

constexpr int kW = 41, kH = 29;  // the picture: odd sizes
constexpr int kCanvasW = 120, kCanvasH = 90;

Uint8 patterned(int x, int y, int k) {
  return static_cast<Uint8>((x * 37 + y * 11 + k * 71 + x * y) % 256);
}

// Every alpha from clear to opaque, over colours that differ pixel by pixel.
rt::sdl::Owned<SDL_Texture> picture(SDL_Renderer* renderer) {
  rt::sdl::Owned<SDL_Texture> texture{
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH)};
  std::vector<Uint32> pixels(static_cast<std::size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const auto alpha = static_cast<Uint32>((x * 7 + y * 13) % 256);
      pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)] =
          alpha << 24 | Uint32{patterned(x, y, 0)} << 16 | Uint32{patterned(x, y, 1)} << 8 |
          patterned(x, y, 2);
    }
  }
  SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), kW * 4);
  return texture;
}

struct Case {
  const char* name;
  int width, height;  // drawn at
  Uint8 alpha;
  SDL_Color tint;
};
const Case kCases[] = {
    {"enlarged", 55, 38, 255, {255, 255, 255, 255}},
    {"enlarged, faded", 55, 38, 180, {255, 255, 255, 255}},
    {"enlarged, tinted", 82, 58, 255, {200, 120, 255, 255}},
    {"shrunk", 30, 21, 255, {255, 255, 255, 255}},
    {"shrunk, faded", 30, 21, 77, {255, 255, 255, 255}},
    {"wider, lower", 60, 20, 255, {255, 255, 255, 255}},
};

class SdlScaledCopies : public testing::Test {
 protected:
  void SetUp() override {
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasW, kCanvasH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(canvas_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(canvas_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(canvas_);
  }
  // A background every pixel of which differs, then `texture` over it as a frame draws it.
  std::vector<Uint32> draw(SDL_Texture* texture, const Case& c) {
    for (int y = 0; y < kCanvasH; ++y) {
      auto* row =
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas_->pixels) + y * canvas_->pitch);
      for (int x = 0; x < kCanvasW; ++x) {
        row[x] =
            Uint32{patterned(y, x, 3)} << 16 | Uint32{patterned(x, y, 4)} << 8 | patterned(y, x, 5);
      }
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(texture, c.alpha);
    const bool enlarged = c.width * c.height > kW * kH;
    SDL_SetTextureScaleMode(texture, enlarged ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const SDL_Rect at{7, 5, c.width, c.height};
    SDL_RenderCopy(renderer_, texture, nullptr, &at);
    SDL_RenderFlush(renderer_);
    std::vector<Uint32> pixels(static_cast<std::size_t>(kCanvasW) * kCanvasH);
    for (int y = 0; y < kCanvasH; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(canvas_->pixels) +
                                                        y * canvas_->pitch);
      for (int x = 0; x < kCanvasW; ++x)
        pixels[static_cast<std::size_t>(y) * kCanvasW + static_cast<std::size_t>(x)] = row[x];
    }
    return pixels;
  }

  SDL_Surface* canvas_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SdlScaledCopies, ACopyDrawsWhatTheRendererScalingThePictureDraws) {
  const auto source = picture(renderer_);
  ASSERT_TRUE(source);
  rt::sdl::ScaledCopies copies(renderer_);
  int copied = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<Uint32> scaled = draw(source.get(), c);
    // As a frame asks: the picture's own blend, tint and alpha set first.
    SDL_SetTextureColorMod(source.get(), c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(source.get(), c.alpha);
    SDL_Texture* copy = copies.get(source.get(), kW, kH, c.width, c.height, true);
    if (copy == nullptr) continue;
    ++copied;
    const std::vector<Uint32> fromCopy = draw(copy, c);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < scaled.size(); ++i) differing += fromCopy[i] != scaled[i];
    EXPECT_EQ(differing, 0u);
  }
  EXPECT_GE(copied, 4);  // copies are made where they draw the same
}

}  // namespace
