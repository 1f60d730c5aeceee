// The leaves a frame may leave out without changing a pixel: every leaf under the topmost one
// that paints the whole content area opaquely (a full-window photo, the fade's curtain at its
// darkest), and leaves drawn wholly transparent. On a GPU each full-window layer costs a pass
// over every pixel (a software GL, a phone's fill rate), so those passes are saved.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

#include "runtime/sdl/look.h"
#include "runtime/viewport.h"

namespace rt::sdl {

// What the painter knows of an image's picture once it is loaded.
struct PictureFacts {
  bool loaded = false;  // false: missing, drawn as a placeholder
  bool opaque = false;  // no alpha channel
  int fileWidth = 0, fileHeight = 0;
};
using PictureOf = std::function<PictureFacts(const Look&)>;

// Whether the pixels a renderer fills for `rect` take in every pixel of `clip`: SDL's software
// renderer cuts the rectangle to whole pixels, a GPU fills the pixels whose centres lie in it.
bool fillsAll(const SDL_FRect& rect, const SDL_Rect& clip);

// Whether `look`, drawn as the painter draws it in `view`, sets every pixel of `clip` to an
// opaque colour of its own. `picture` is asked only about images large enough.
bool hidesAll(const Look& look, const Viewport& view, const SDL_Rect& clip,
              const PictureOf& picture);

// Whether every part of `look` is drawn with an alpha of 0, leaving the pixels as they were.
bool drawsNothing(const Look& look);

// The topmost of `looks` (bottom-up) that hides all of `clip`: none under it can show.
std::optional<std::size_t> topmostHidingAll(std::span<const Look> looks, const Viewport& view,
                                            const SDL_Rect& clip, const PictureOf& picture);

// The window made black outside `content` (the letterbox bars), as a clear would make it.
void clearOutside(SDL_Renderer* renderer, const SDL_Rect& content);

}  // namespace rt::sdl
