// Draws the display list bottom-up into the renderer, letterboxed: what lies outside the content
// area is clipped, so the bars stay black.
//
// The layers at the bottom that look the same as on the frame before are composed once into a
// texture of the window's size (grown as more of them stay still, dropped from the first one
// that changes), so an animated frame copies that and draws only what lies above it: the
// slide of one button over a full-screen picture costs a copy and the button.
#pragma once

#include <utility>
#include <vector>

#include "runtime/node.h"
#include "runtime/sdl/image_cache.h"
#include "runtime/sdl/kept_compositions.h"
#include "runtime/sdl/look.h"
#include "runtime/sdl/round_rect.h"
#include "runtime/sdl/round_rect_ring.h"
#include "runtime/sdl/scaled_copies.h"
#include "runtime/sdl/text_renderer.h"
#include "runtime/viewport.h"

namespace rt::sdl {

class Painter {
 public:
  Painter(SDL_Renderer* renderer, const Viewport& view, ImageCache& images, TextRenderer& texts)
      : renderer_(renderer),
        view_(view),
        images_(images),
        texts_(texts),
        roundRects_(renderer),
        scaled_(renderer),
        composes_(drawsInSoftware(renderer)) {}

  void paint(const Group& root);  // clears to black; does not present
  void endFrame() {
    scaled_.endFrame();
    images_.dropPrepared();
  }
  void clear() {  // the renderer lost its textures
    scaled_.clear();
    roundRects_.clear();
    rings_.clear();
    still_.reset();
    stillCount_ = 0;
    lastSame_ = 0;
    kept_.clear();
    faded_.reset();
    stillPixels_.clear();
  }

 private:
  // ox, oy: the origin of the node's parent in content units; alpha: the parent's effective alpha.
  // The images this frame needs that were never loaded, so they decode side by side.
  void collectUnloaded(const Group& group, float alpha);
  void gather(const Group& group, float ox, float oy, float alpha);
  void paintLeaf(const Look& look);
  std::size_t unchanged();  // how many leaves from the bottom look as on the last frame
  void bakeUpTo(std::size_t count);
  bool fadesToBlack(const Look& look, Uint8& alpha) const;
  bool drawStillFaded(Uint8 alpha);
  void darkenRows(void* pixels, int pitch, Uint8 alpha) const;  // stillPixels_, darkened
  SDL_Surface* windowSurface(int width, int height) const;
  void paintImage(const Image& image, float ox, float oy, float alpha);
  template <class Prepare>
  void paintFitted(ImageFit fit, const LoadedImage& loaded, const SDL_FRect& dst,
                   const Prepare& prepare);
  // The copy of an image scaled to width x height to draw, if one is kept (made ahead, or here
  // when it pays: `again`, it is known to be drawn again).
  SDL_Texture* scaledCopy(const LoadedImage& loaded, int width, int height, bool again);
  void paintText(const Text& text, float ox, float oy, float alpha);
  void paintRoundRect(const RoundRect& rect, float ox, float oy, float alpha);
  void paintPlaceholder(const SDL_FRect& dst, float alpha);
  void copy(SDL_Texture* texture, int width, int height, SDL_FRect dst);
  static void setScaleMode(SDL_Texture* texture, int width, int height, double toWidth,
                           double toHeight);
  std::pair<int, int> pixelSize(const Image& image) const;  // the pixels it covers
  static bool drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }

  SDL_Renderer* renderer_;
  const Viewport& view_;
  ImageCache& images_;
  TextRenderer& texts_;
  RoundRectFill roundRects_;
  RoundRectRing rings_;
  ScaledCopies scaled_;
  std::vector<ImageRequest> unloaded_;
  std::vector<Look> looks_, lastLooks_;      // this frame's leaves bottom-up, and the last frame's
  std::size_t leaves_ = 0, lastLeaves_ = 0;  // how many of each are in use
  Viewport lastView_;
  Owned<SDL_Texture> still_;  // the first stillCount_ leaves, composed
  std::size_t stillCount_ = 0;
  KeptCompositions kept_;     // of earlier visits' still layers
  std::size_t lastSame_ = 0;  // how many leaves the last frame found unchanged
  int stillWidth_ = 0, stillHeight_ = 0;
  // Only the software renderer gains: a GPU blends a layer for next to nothing, and reading its
  // pixels back would stall it.
  bool composes_;
  bool composing_ = false;  // drawing into the still layers: what is drawn there comes back
  // For a fade over still layers: their pixels, read back once, and the frame made from them.
  std::vector<Uint8> stillPixels_;  // empty: not read since they were last composed
  Owned<SDL_Texture> faded_;
};

}  // namespace rt::sdl
