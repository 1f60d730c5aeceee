// The software renderer's frame cache: the plain painter's pictures with less work, for a
// renderer with no GPU behind it (docs/frames.md).
//
// The layers at the bottom that look the same as on the frame before are composed once into a
// texture of the window's size (grown as more of them stay still, dropped from the first one
// that changes), so an animated frame copies that and draws only what lies above it: the
// slide of one button over a full-screen picture costs a copy and the button.
//
// In software the window keeps its pixels between frames, so a frame in which only leaves above
// the composed ones changed redraws just where they were and where they are (see
// changedRegion): the slide of a button costs the button's own rectangle.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "runtime/sdl/kept_compositions.h"
#include "runtime/sdl/plain_painter.h"
#include "runtime/sdl/scaled_copies.h"

namespace rt::sdl {

class FrameCache final : public PlainPainter {
 public:
  FrameCache(SDL_Renderer* renderer, const Viewport& view, ImageCache& images, TextRenderer& texts)
      : PlainPainter(renderer, view, images, texts), scaled_(renderer) {
    images_.onDropped([this](SDL_Texture* texture) { scaled_.forget(texture); });
  }
  ~FrameCache() override { images_.onDropped({}); }

  void paint(const Group& root) override;
  void windowChanged() override { shows_ = false; }
  // Unless a frame drawn whole since has answered the event.
  bool windowChangedAt(Uint32 ticks) override;
  void endFrame() override {
    scaled_.endFrame();
    PlainPainter::endFrame();
    mirrored_ = false;
    pressed_.ready = false;
    pressTried_ = false;
    aheadDone_ = false;
  }
  // One piece of what the picture on show would otherwise need in the first frame that changes
  // it, done while it stands still (in frame_cache_idle.cpp): its pixels kept for a fade that
  // begins over it, the pressed look of a button that grows made, and what that press changes
  // in the window drawn. False once nothing is left until the next frame. `last`: nothing else
  // is being made ahead for it (its bottom layers are as composed as they will be).
  bool stepAhead(const Group& root, bool last) override;
  bool aheadPending() const override { return !aheadDone_; }
  void clear() override {
    PlainPainter::clear();
    pressed_.ready = false;
    scaled_.clear();
    still_.reset();
    own_.reset();
    stillCount_ = 0;
    lastSame_ = 0;
    kept_.clear();
    faded_.reset();
    stillRead_ = false;
    shows_ = false;
    mirrored_ = false;
  }
  FrameCache* frameCache() override { return this; }

  // For a screen still to come (runtime/sdl/rehearsal.h), one piece at a time; in
  // frame_cache_ahead.cpp.
  // The leaves of `group`, at the content's origin, as a frame takes them.
  static void looksAhead(const Group& group, std::vector<Look>& looks);
  bool keptAhead(std::span<const Look> looks) const;
  std::size_t worthKeepingAhead(std::span<const Look> looks) const {
    return kept_.worthKeeping(looks);
  }
  // Paints `look` over `composed`, a composition begun (black) when empty; false on failure.
  bool composeAhead(Owned<SDL_Texture>& composed, const Look& look);
  // `composed` shows `looks`, which now start a frame from it instead of being composed.
  void keepAhead(Owned<SDL_Texture> composed, std::span<const Look> looks);
  // Reads rows [row, row + rows) of the kept composition of exactly `looks` back, for the fade
  // that will bring them in (its frames darken those pixels); the row to read next (the height:
  // all read), or -1 when it is not kept.
  int readAhead(std::span<const Look> looks, int row, int rows);
  bool readAheadFor(std::span<const Look> looks) const;  // all of it read back
  // Begins `composed` as a copy of the kept composition of exactly `still`, for the leaves a
  // screen adds once entered to be painted over (composeAhead); false when none is kept.
  bool beginEnteredAhead(Owned<SDL_Texture>& composed, std::span<const Look> still);
  // `composed` shows `looks`: the frame that shows just them copies it.
  void keepEnteredAhead(Owned<SDL_Texture> composed, std::span<const Look> looks);
  bool enteredAhead(std::span<const Look> looks);
  const KeptCompositions& kept() const { return kept_; }
  std::uint64_t copiesScaled() const { return scaled_.made(); }

 private:
  SDL_Texture* scaledCopy(const LoadedImage& loaded, int width, int height, bool cropped) override;
  struct WindowFade;
  struct CachedPlan;
  CachedPlan planCachedFrame();
  void cachedFrame(const SDL_Rect& content);
  // The pixels a leaf can touch, or an empty rectangle; from the same placement as its drawing.
  SDL_Rect extent(const Look& look);
  // Whether only part of the window needs drawing for the first `count` leaves, the first `from`
  // composed, and which (empty: none of it).
  bool changedRegion(std::size_t from, std::size_t count, SDL_Rect& dirty) const;
  void measureLeaves();  // bounds_ of this frame's leaves
  // A fade's first frame taken from the window's picture: the composition that brings it up to
  // date (null: none needed), the leaves it holds, and where it is copied.
  struct WindowFade {
    SDL_Texture* composed = nullptr;
    std::size_t count = 0;
    int width = 0, height = 0;
    SDL_Rect dirty{};
  };
  struct CachedPlan {
    std::size_t same = 0, still = 0, fadeAt = 0;
    bool kept = false, fading = false, fadeReady = false, fadeFromWindow = false;
    Uint8 fade = 0;
    WindowFade fromWindow;
  };
  bool fadesFromWindow(std::size_t same, std::size_t count, WindowFade& fade);
  void bringWindowUpTo(std::size_t count, const WindowFade& fade, const SDL_Rect& content);
  bool copyStill(const SDL_Rect* dirty, const SDL_Rect& content, SDL_Rect& region);
  bool windowKept();        // the window's pixels are still the last frame's
  std::size_t unchanged();  // how many leaves from the bottom look as on the last frame
  void bakeUpTo(std::size_t count);
  bool copyEntered();  // the frame is a screen's entered picture composed ahead: copied whole
  bool fadesToBlack(const Look& look, Uint8& alpha) const;
  // The first `count` leaves darkened over the whole window; their pixels taken from the
  // window (`fromWindow`: it shows them and nothing else) or else from their composition.
  bool drawStillFaded(std::size_t count, Uint8 alpha, bool fromWindow);
  bool readStill();
  bool keepWindow(Uint8 alpha);
  bool keepWindowAhead();
  bool drawPressAhead(const Group& root, bool last);
  bool drawPressedPart(const WindowFade& fade);
  void keepPressedPixels(const SDL_Surface& window);
  bool takePressAhead(std::size_t count, const WindowFade& fade);
  void sizeStillPixels(std::size_t bytes);  // their contents not kept
  bool makePressedAhead(const Group& root);
  void darkenRows(void* pixels, int pitch, Uint8 alpha) const;  // stillPixels_, darkened
  SDL_Surface* windowSurface(int width, int height) const;

  ScaledCopies scaled_;
  std::vector<Look> lastLooks_;  // the last frame's leaves
  std::size_t lastLeaves_ = 0;
  Viewport lastView_;
  // The first stillCount_ leaves, composed: a kept composition as it is, or own_, which more
  // leaves are drawn into.
  SharedTexture still_, own_;
  std::size_t stillCount_ = 0;
  KeptCompositions kept_;     // of earlier visits' still layers
  std::size_t lastSame_ = 0;  // how many leaves the last frame found unchanged
  int stillWidth_ = 0, stillHeight_ = 0;
  bool composing_ = false;  // drawing into the still layers: what is drawn there comes back
  // For a fade over still layers: their pixels, read back once, and the frame made from them.
  std::vector<Uint8> stillPixels_;  // fadeWidth_ x fadeHeight_, RGB888
  bool stillRead_ = false;          // stillPixels_ show the first fadeCount_ leaves
  std::size_t fadeCount_ = 0;
  int fadeWidth_ = 0, fadeHeight_ = 0;
  Owned<SDL_Texture> faded_;
  // What the window's pixels show: the last frame whole, drawn into this surface. bounds_ hold
  // the extent of each leaf.
  bool shows_ = false;
  const SDL_Surface* shownOn_ = nullptr;
  const void* shownPixels_ = nullptr;
  int shownWidth_ = 0, shownHeight_ = 0;
  Uint32 wholeAt_ = 0;  // SDL's ticks as the last frame drawn whole began
  std::vector<SDL_Rect> bounds_, lastBounds_;
  // stillPixels_ hold the window's pixels as the last frame left them (kept ahead), but where
  // this frame has brought the window up to date since.
  bool mirrored_ = false;
  SDL_Rect broughtUp_{};
  // The window's pixels where the first frame of a fade begun by pressing a button would bring
  // them up to date, drawn ahead; `looks` those that frame has under its curtain.
  struct PressAhead {
    bool ready = false;
    std::vector<Look> looks;
    SDL_Rect dirty{}, part{};
    std::vector<Uint8> pixels;  // part, RGB888
  };
  PressAhead pressed_;
  bool pressTried_ = false;  // for the picture on show
  bool aheadDone_ = false;   // nothing is left to do ahead until the next frame
};

}  // namespace rt::sdl
