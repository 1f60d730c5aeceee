// Draws the display list bottom-up into the renderer, letterboxed: what lies outside the content
// area is clipped, so the bars stay black.
#pragma once

#include <utility>
#include <vector>

#include "runtime/node.h"
#include "runtime/sdl/image_cache.h"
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
        scaled_(renderer) {}

  void paint(const Group& root);  // clears to black; does not present
  void endFrame() { scaled_.endFrame(); }
  void clear() {  // the renderer lost its textures
    scaled_.clear();
    roundRects_.clear();
  }

 private:
  // ox, oy: the origin of the node's parent in content units; alpha: the parent's effective alpha.
  // The images this frame needs that were never loaded, so they decode side by side.
  void collectUnloaded(const Group& group, float alpha);
  void paintChildren(const Group& group, float ox, float oy, float alpha);
  void paintImage(const Image& image, float ox, float oy, float alpha);
  template <class Prepare>
  void paintFitted(ImageFit fit, const LoadedImage& loaded, const SDL_FRect& dst,
                   const Prepare& prepare);
  void paintText(const Text& text, float ox, float oy, float alpha);
  void paintRoundRect(const RoundRect& rect, float ox, float oy, float alpha);
  void paintPlaceholder(const SDL_FRect& dst, float alpha);
  void copy(SDL_Texture* texture, int width, int height, SDL_FRect dst);
  static void setScaleMode(SDL_Texture* texture, int width, int height, double toWidth,
                           double toHeight);
  std::pair<int, int> pixelSize(const Image& image) const;  // the pixels it covers

  SDL_Renderer* renderer_;
  const Viewport& view_;
  ImageCache& images_;
  TextRenderer& texts_;
  RoundRectFill roundRects_;
  RoundRectRing rings_;
  ScaledCopies scaled_;
  std::vector<ImageRequest> unloaded_;
};

}  // namespace rt::sdl
