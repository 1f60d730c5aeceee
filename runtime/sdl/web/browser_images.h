// PNG and JPEG files decoded by the browser's own decoders, side by side and off the page's
// thread, rather than one after another in the program: most of the start-up time otherwise.
// A decoded picture goes from the browser straight into a texture, never through this memory.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl::web {

// Decodes these files ahead of the calls below; suspends until all are done or failed.
void decodeInBrowser(const std::vector<std::filesystem::path>& files);

struct BrowserImage {
  int width = 0, height = 0;
  bool opaque = false;
};
// What decodeInBrowser made of `file`; nothing when the browser could not decode it.
std::optional<BrowserImage> browserImage(const std::filesystem::path& file);
// The decoded `file` as a static texture of `renderer`, once; null where the renderer cannot
// take the browser's picture (the picture is then still there for takeBrowserImage).
Owned<SDL_Texture> uploadBrowserImage(SDL_Renderer* renderer, const std::filesystem::path& file);
// The decoded `file` as 32-bit RGBA pixels, once; null when the browser cannot give them.
Owned<SDL_Surface> takeBrowserImage(const std::filesystem::path& file, bool& opaque);

}  // namespace rt::sdl::web
