#include "runtime/sdl/painter.h"

#include "runtime/sdl/frame_cache.h"
#include "runtime/sdl/plain_painter.h"

namespace rt::sdl {
namespace {

// Only the software renderer gains: a GPU blends a layer for next to nothing, and reading its
// pixels back would stall it.
bool drawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// KESTRAND_FRAME_CACHE=0 turns the software frame cache off: the plain painter alone, with the
// same pictures.
bool frameCacheWanted() {
  const char* wanted = SDL_getenv("KESTRAND_FRAME_CACHE");
  return wanted == nullptr || SDL_strcmp(wanted, "0") != 0;
}

}  // namespace

std::unique_ptr<Painter> makePainter(SDL_Renderer* renderer, const Viewport& view,
                                     ImageCache& images, TextRenderer& texts) {
  if (drawsInSoftware(renderer) && frameCacheWanted()) {
    return std::make_unique<FrameCache>(renderer, view, images, texts);
  }
  return std::make_unique<PlainPainter>(renderer, view, images, texts);
}

}  // namespace rt::sdl
