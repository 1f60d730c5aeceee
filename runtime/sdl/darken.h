// Darkens pixels as a black curtain of opacity `alpha` blends over them: each byte times
// 255 - alpha, over 255, rounded down (the software renderer's own rounding).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace rt::sdl {

// The fastest way this machine has; a large destination is written past the caches (a frame
// is not read back before the next one overwrites it).
void darken(const std::uint8_t* from, std::uint8_t* to, std::size_t bytes, std::uint8_t alpha);
// The same in place, keeping the bytes as they were in `kept`: one pass where a copy and then a
// darkening would read them twice. A large `kept` is written past the caches.
void darkenKeeping(std::uint8_t* pixels, std::uint8_t* kept, std::size_t bytes, std::uint8_t alpha);

// One way of darkening; each gives the same bytes.
struct DarkenWay {
  const char* name;
  void (*darken)(const std::uint8_t* from, std::uint8_t* to, std::size_t bytes, std::uint8_t alpha);
  void (*darkenKeeping)(std::uint8_t* pixels, std::uint8_t* kept, std::size_t bytes,
                        std::uint8_t alpha);
};
// Every way this machine can run, the portable one first: for tests and the benchmark.
std::span<const DarkenWay> darkenWays();

}  // namespace rt::sdl
