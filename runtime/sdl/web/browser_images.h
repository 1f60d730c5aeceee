// PNG and JPEG files decoded by the browser's own decoders, side by side and off the page's
// thread, rather than one after another in the program: most of the start-up time otherwise.
#pragma once

#include <filesystem>
#include <vector>

#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl::web {

// Decodes these files ahead of takeBrowserImage(); suspends until all are done or failed.
void decodeInBrowser(const std::vector<std::filesystem::path>& files);
// What decodeInBrowser made of `file`, as 32-bit RGBA, once; null when the browser could not.
Owned<SDL_Surface> takeBrowserImage(const std::filesystem::path& file, bool& opaque);

}  // namespace rt::sdl::web
