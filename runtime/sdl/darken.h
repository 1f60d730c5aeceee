// Darkens pixels as a black curtain of opacity `alpha` blends over them: each byte times
// 255 - alpha, over 255, rounded down (the software renderer's own rounding).
#pragma once

#include <cstddef>
#include <cstdint>

namespace rt::sdl {

void darken(const std::uint8_t* from, std::uint8_t* to, std::size_t bytes, std::uint8_t alpha);
// The same in place, keeping the bytes as they were in `kept`: one pass where a copy and then a
// darkening would read them twice.
void darkenKeeping(std::uint8_t* pixels, std::uint8_t* kept, std::size_t bytes, std::uint8_t alpha);

}  // namespace rt::sdl
