// What draws the display list into the renderer, letterboxed (the bars stay black): the one
// seam between the display list and SDL's renderers.
//
// makePainter gives the plain painter (plain_painter.h): every shown leaf drawn from textures
// made once, the whole picture on every frame, nothing while it stands still. That is all a GPU
// needs. Drawing in software, it gives the plain painter with the frame cache over it
// (frame_cache.h), which draws the same pictures with less work; KESTRAND_FRAME_CACHE=0 turns
// the cache off.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>

#include "runtime/node.h"
#include "runtime/sdl/image_cache.h"
#include "runtime/sdl/text_renderer.h"
#include "runtime/viewport.h"

namespace rt::sdl {

class FrameCache;

class Painter {
 public:
  Painter() = default;
  virtual ~Painter() = default;
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  virtual void paint(const Group& root) = 0;  // the whole window, bars black; does not present
  virtual void endFrame() = 0;
  virtual void clear() = 0;  // the renderer lost its textures
  // The window's pixels may no longer be the last frame's (resized, shown again, exposed).
  virtual void windowChanged() {}
  // The same for an event of SDL's at `ticks`: whether the window needs drawing again.
  virtual bool windowChangedAt(Uint32 /*ticks*/) { return true; }

  // For a screen still to come (rehearsal.h): decodes the pictures `groups` show, hidden ones
  // too, on threads of their own where the platform has them, at the sizes a frame draws them;
  // then, one piece at a time, loads one picture `group` shows that is not loaded yet (false
  // when there is none) and rasterises a text (and its outline) as a frame draws it.
  virtual void decodeAhead(std::span<const Group* const> groups) = 0;
  virtual bool loadOneAhead(const Group& group) = 0;
  virtual void rasteriseAhead(const Text& text) = 0;

  // The frame cache's own work while the picture stands still (false: nothing left).
  virtual bool stepAhead(const Group& /*root*/, bool /*last*/) { return false; }
  virtual bool aheadPending() const { return false; }
  virtual FrameCache* frameCache() { return nullptr; }  // null: the plain painter alone
};

std::unique_ptr<Painter> makePainter(SDL_Renderer* renderer, const Viewport& view,
                                     ImageCache& images, TextRenderer& texts);

}  // namespace rt::sdl
