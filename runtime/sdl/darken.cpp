#include "runtime/sdl/darken.h"

namespace rt::sdl {
namespace {

// v / 255 rounded down, exactly, for v <= 65025.
inline std::uint8_t over255(unsigned v) {
  return static_cast<std::uint8_t>((v + 1 + (v >> 8)) >> 8);
}

}  // namespace

void darken(const std::uint8_t* __restrict from, std::uint8_t* __restrict to, std::size_t bytes,
            std::uint8_t alpha) {
  const auto keep = static_cast<std::uint16_t>(255 - alpha);
  std::size_t i = 0;
  // NOTE: fixed-size blocks in 16-bit arithmetic, so the compiler turns each block into a few
  // vector instructions even at -O2: a full window each frame of a fade. The division by a
  // constant becomes a multiply-high and a shift, fewer steps than the rounding trick below.
  constexpr std::size_t kBlock = 32;
  for (; i + kBlock <= bytes; i += kBlock) {
    for (std::size_t j = 0; j < kBlock; ++j) {
      const auto v = static_cast<std::uint16_t>(from[i + j] * keep);
      to[i + j] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v / 255));
    }
  }
  for (; i < bytes; ++i) to[i] = over255(from[i] * keep);
}

void darkenKeeping(std::uint8_t* __restrict pixels, std::uint8_t* __restrict kept,
                   std::size_t bytes, std::uint8_t alpha) {
  const auto keep = static_cast<std::uint16_t>(255 - alpha);
  std::size_t i = 0;
  constexpr std::size_t kBlock = 32;
  for (; i + kBlock <= bytes; i += kBlock) {
    for (std::size_t j = 0; j < kBlock; ++j) {
      const std::uint8_t was = pixels[i + j];
      kept[i + j] = was;
      pixels[i + j] = static_cast<std::uint8_t>(
          static_cast<std::uint16_t>(static_cast<std::uint16_t>(was * keep) / 255));
    }
  }
  for (; i < bytes; ++i) {
    kept[i] = pixels[i];
    pixels[i] = over255(kept[i] * keep);
  }
}

}  // namespace rt::sdl
