// Picture-sized buffers (decoded images, textures, the window's pixels) come and go by many
// megabytes. Each is mapped on its own, so a freed one gives its memory back at once, and is
// offered huge pages where the system has them: first touching a picture then takes a few
// faults instead of thousands, which is most of what decoding the start-up art costs.
#pragma once

#include <cstddef>

namespace rt::sdl {

// Before SDL's first allocation: SDL then takes its memory through these rules.
void mapLargeBuffersOnTheirOwn();
// The same advice for a picture-sized block taken outside SDL (a standard container's), before
// its first touch.
void adviseLargeBuffer(void* block, std::size_t size);

}  // namespace rt::sdl
