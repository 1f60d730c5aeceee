// Picture-sized buffers (decoded images, textures, the window's pixels) come and go by many
// megabytes. Each is mapped on its own, so a freed one gives its memory back at once, and is
// offered huge pages where the system has them: first touching a picture then takes a few
// faults instead of thousands, which is most of what decoding the start-up art costs.
#pragma once

namespace rt::sdl {

// Before SDL's first allocation: SDL then takes its memory through these rules.
void mapLargeBuffersOnTheirOwn();

}  // namespace rt::sdl
