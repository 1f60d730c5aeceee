// For the tests that draw a shape two ways and compare: a software canvas over a busy pattern,
// so that every blend shows, and a comparison that names the first pixel that differs.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/sdl/sdl_handles.h"

namespace testing_support {

class PatternCanvas {
 public:
  static constexpr int kSize = 400;

  explicit PatternCanvas(Uint32 format = SDL_PIXELFORMAT_RGB888)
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
  void clip(const SDL_Rect& rect) { SDL_RenderSetClipRect(renderer.get(), &rect); }

  rt::sdl::Owned<SDL_Surface> surface;
  rt::sdl::Owned<SDL_Renderer> renderer;
};

// Empty when `got` matches `want` in the bits of `mask`; else how many pixels differ and where
// the first is.
inline std::string differences(const std::vector<Uint32>& want, const std::vector<Uint32>& got,
                               Uint32 mask) {
  std::size_t count = 0, first = 0;
  for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
    if (((want[i] ^ got[i]) & mask) == 0) continue;
    if (count++ == 0) first = i;
  }
  if (want.size() != got.size()) return "the canvases differ in size";
  if (count == 0) return {};
  std::ostringstream out;
  out << count << " pixels differ, the first at " << first % PatternCanvas::kSize << ","
      << first / PatternCanvas::kSize;
  return out.str();
}

}  // namespace testing_support
