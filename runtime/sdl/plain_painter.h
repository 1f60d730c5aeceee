// The plain painter: every shown leaf drawn bottom-up over a black window, each from its texture
// made once (image_cache.h, text_renderer.h); rounded rectangles as triangles (round_rect.h).
// On a GPU that is the whole frame.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "runtime/node.h"
#include "runtime/sdl/hidden_leaves.h"
#include "runtime/sdl/image_cache.h"
#include "runtime/sdl/look.h"
#include "runtime/sdl/painter.h"
#include "runtime/sdl/round_rect.h"
#include "runtime/sdl/round_rect_ring.h"
#include "runtime/sdl/text_renderer.h"
#include "runtime/viewport.h"

namespace rt::sdl {

inline Uint8 channel(float fraction) {
  return static_cast<Uint8>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255));
}

class PlainPainter : public Painter {
 public:
  PlainPainter(SDL_Renderer* renderer, const Viewport& view, ImageCache& images,
               TextRenderer& texts)
      : renderer_(renderer), view_(view), images_(images), texts_(texts), roundRects_(renderer) {}

  void paint(const Group& root) override;
  void endFrame() override { images_.endFrame(); }
  void clear() override {
    roundRects_.clear();
    rings_.clear();
  }
  void decodeAhead(std::span<const Group* const> groups) override;
  bool loadOneAhead(const Group& group) override;
  void rasteriseAhead(const Text& text) override;

 protected:
  // Loads what the frame needs and gathers its leaves into looks_; false when nothing shows (the
  // window is then black). `content`: the content area in the window's pixels.
  bool beginFrame(const Group& root, SDL_Rect& content);
  void paintLeaf(const Look& look);
  // The copy of an image scaled to width x height to draw, where a layer over this painter keeps
  // one (`cropped`: drawn cut to its box); null: scaled as it is drawn.
  virtual SDL_Texture* scaledCopy(const LoadedImage& /*loaded*/, int /*width*/, int /*height*/,
                                  bool /*cropped*/) {
    return nullptr;
  }
  SDL_FRect imageRect(const Image& image, float ox, float oy) const;
  std::pair<float, float> fittedBox(const Image& image) const;  // pixels; 0 x 0: none
  SDL_FRect roundRectRect(const RoundRect& rect, float ox, float oy) const;
  struct TextPlace {
    const RenderedText* rendered = nullptr;  // null: nothing to draw
    const RenderedText* outline = nullptr;
    SDL_FRect dst{}, pill{}, around{};
    int rim = 0;
  };
  TextPlace placeText(const Text& text, float ox, float oy);
  std::pair<int, int> pixelSize(const Image& image) const;  // the pixels it covers
  SDL_Rect contentRect() const;

  SDL_Renderer* renderer_;
  const Viewport& view_;
  ImageCache& images_;
  TextRenderer& texts_;
  std::vector<Look> looks_;  // this frame's leaves bottom-up
  std::size_t leaves_ = 0;   // how many are in use

 private:
  // ox, oy: the origin of the node's parent in content units; alpha: the parent's effective alpha.
  // The images this frame needs that were never loaded, so they decode side by side.
  // `hiddenToo`: also what is hidden or transparent, for a screen still to come.
  void collectUnloaded(const Group& group, float alpha, bool hiddenToo = false);
  void gather(const Group& group, float ox, float oy, float alpha);
  const LoadedImage& loadedFor(const Image& image);  // as paintImage draws it
  PictureFacts pictureFacts(const Look& look);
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

  RoundRectFill roundRects_;
  RoundRectRing rings_;
  std::vector<ImageRequest> unloaded_;
};

}  // namespace rt::sdl
