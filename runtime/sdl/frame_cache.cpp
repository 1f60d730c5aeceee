#include "runtime/sdl/frame_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/sdl/darken.h"

namespace rt::sdl {

void FrameCache::paint(const Group& root) {
  SDL_Rect content;
  if (!beginFrame(root, content)) {
    shows_ = false;
    return;
  }
  cachedFrame(content);
  std::swap(looks_, lastLooks_);
  std::swap(bounds_, lastBounds_);
  lastLeaves_ = leaves_;
  lastView_ = view_;
}

// The frame cache's part of a frame: how many bottom layers it takes from a composition (or
// from the window, for a fade), and then the leaves above them.
FrameCache::CachedPlan FrameCache::planCachedFrame() {
  CachedPlan plan;
  plan.same = unchanged();
  plan.kept = windowKept();
  if (stillCount_ > plan.same) stillCount_ = 0;
  if (fadeCount_ > plan.same) stillRead_ = false;
  // What lies under a fade between screens stays as it is while the fade runs: composed at
  // once, the fade's later frames find it ready.
  plan.still = plan.same;
  for (std::size_t i = plan.same; i < leaves_; ++i) {
    if ((plan.fading = fadesToBlack(looks_[i], plan.fade))) {
      plan.still = i;
      break;
    }
  }
  plan.fadeAt = plan.still;
  measureLeaves();
  // A fade that begins over the last frame's picture finds it in the window, brought up to date
  // where the leaves under the curtain changed (a button pressed): nothing to compose, nothing
  // to read back.
  plan.fadeReady = plan.fading && stillRead_ && fadeCount_ == plan.fadeAt;
  plan.fadeFromWindow = plan.fading && !plan.fadeReady && plan.kept &&
                        fadesFromWindow(plan.same, plan.fadeAt, plan.fromWindow);
  if (plan.fadeReady || plan.fadeFromWindow) plan.still = stillCount_;
  // Layers join those composed once they have stayed the same two frames running: one that
  // moved a frame ago (a slide's frame drawn twice) most likely moves on, and taking it would
  // mean composing everything anew. A picture with none composed yet takes them at once.
  if (!plan.fading && stillCount_ > 0) plan.still = std::min(plan.still, lastSame_);
  lastSame_ = plan.same;
  // A picture new since the last frame may begin with layers composed on an earlier visit.
  if (!plan.fading && stillCount_ == 0) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    plan.still = std::max(plan.still, kept_.find({looks_.data(), leaves_}, width, height).count);
  }
  return plan;
}

void FrameCache::cachedFrame(const SDL_Rect& content) {
  CachedPlan plan = planCachedFrame();
  // Two still leaves at least: below that the copy costs what drawing them would.
  if (plan.still >= 2 && plan.still > stillCount_) bakeUpTo(plan.still);
  // The composed layers hold the bars too: copied over the whole window, they leave nothing of
  // the last frame and no clear is needed.
  std::size_t from = 0;
  bool covered = false;
  SDL_Rect region = content;
  bool partial = false;
  if (plan.fadeFromWindow) {
    if (!takePressAhead(plan.fadeAt, plan.fromWindow)) {
      bringWindowUpTo(plan.fadeAt, plan.fromWindow, content);
    }
    covered = true;
    from = plan.fadeAt;  // the window shows what lies under the curtain
    if (drawStillFaded(plan.fadeAt, plan.fade, true)) {
      from = plan.fadeAt + 1;
      covered = plan.fade < 255;
    }
  } else if (plan.fading && (plan.fadeReady || (stillCount_ > 0 && stillCount_ == plan.fadeAt)) &&
             drawStillFaded(plan.fadeAt, plan.fade, false)) {
    from = plan.fadeAt + 1;
    covered = plan.fade < 255;
  } else if (!plan.fading && copyEntered()) {
    from = leaves_;
    covered = true;
  } else if (stillCount_ > 0) {
    SDL_Rect dirty{};
    partial = plan.kept && changedRegion(stillCount_, leaves_, dirty);
    from = copyStill(partial ? &dirty : nullptr, content, region) ? stillCount_ : leaves_;
    covered = true;
  }
  if (!covered) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_RenderSetClipRect(renderer_, &region);
  for (std::size_t i = from; i < leaves_; ++i) paintLeaf(looks_[i]);
  if (partial) SDL_RenderSetClipRect(renderer_, &content);
}

// The composed layers copied over the whole window, or over `dirty` alone; `region` is then
// where the leaves above them are to be drawn (false: nowhere).
bool FrameCache::copyStill(const SDL_Rect* dirty, const SDL_Rect& content, SDL_Rect& region) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetTextureBlendMode(still_.get(), SDL_BLENDMODE_NONE);
  region = content;
  if (dirty == nullptr) {
    SDL_RenderCopy(renderer_, still_.get(), nullptr, nullptr);
    return true;
  }
  // Within the texture: a source rectangle reaching past it would be cut and scaled.
  const SDL_Rect whole{0, 0, stillWidth_, stillHeight_};
  SDL_Rect part;
  if (SDL_IntersectRect(dirty, &whole, &part) == SDL_FALSE) return false;
  SDL_RenderCopy(renderer_, still_.get(), &part, &part);
  return SDL_IntersectRect(&part, &content, &region) == SDL_TRUE;
}

// NOTE: the software renderer draws into the window's own surface, which keeps its pixels
// from one present to the next (offscreen, and an X window's image alike); a new surface (the
// window resized) or an event that may have spoilt it (windowChanged) means drawing it whole.
bool FrameCache::windowKept() {
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  const SDL_Surface* surface = nullptr;
  if (window != nullptr && SDL_GetRenderTarget(renderer_) == nullptr) {
    surface = SDL_GetWindowSurface(window);
  }
  const bool kept = shows_ && surface != nullptr && surface == shownOn_ &&
                    surface->pixels == shownPixels_ && surface->w == shownWidth_ &&
                    surface->h == shownHeight_;
  if (!kept) wholeAt_ = SDL_GetTicks();  // this frame draws all of it
  shows_ = surface != nullptr;
  shownOn_ = surface;
  shownPixels_ = surface != nullptr ? surface->pixels : nullptr;
  shownWidth_ = surface != nullptr ? surface->w : 0;
  shownHeight_ = surface != nullptr ? surface->h : 0;
  return kept;
}

// NOTE: SDL stamps the window's events as it queues them, so one queued before a frame that
// drew the window whole (the shown event of a window made just before its first frame) asks
// for nothing that frame has not drawn.
bool FrameCache::windowChangedAt(Uint32 ticks) {
  if (shows_ && static_cast<Sint32>(wholeAt_ - ticks) > 0) return false;
  shows_ = false;
  return true;
}

// The first `count` leaves against the last frame's picture: where the leaves that differ were
// and are, when all lie above the first `from` (composed). Every other leaf from there that
// reaches into that region is taken in whole, so none is drawn cut by its edge: a scaled copy cut
// by a clip samples its source a little differently, and the region's pixels would not be the
// full frame's.
bool FrameCache::changedRegion(std::size_t from, std::size_t count, SDL_Rect& dirty) const {
  dirty = SDL_Rect{};
  auto add = [&](const SDL_Rect& rect) {
    if (SDL_RectEmpty(&rect)) return;
    if (SDL_RectEmpty(&dirty)) {
      dirty = rect;
    } else {
      SDL_UnionRect(&dirty, &rect, &dirty);
    }
  };
  const std::size_t most = std::max(count, lastLeaves_);
  for (std::size_t i = 0; i < most; ++i) {
    if (i < count && i < lastLeaves_ && looks_[i] == lastLooks_[i]) continue;
    if (i < from) return false;
    if (i < lastLeaves_) {
      if (i >= lastBounds_.size() || lastBounds_[i].w < 0) return false;  // not measured
      add(lastBounds_[i]);
    }
    if (i < count) add(bounds_[i]);
  }
  for (bool grew = !SDL_RectEmpty(&dirty); grew;) {
    grew = false;
    for (std::size_t i = from; i < count; ++i) {
      SDL_Rect both;
      const SDL_Rect& b = bounds_[i];
      if (SDL_IntersectRect(&b, &dirty, &both) == SDL_TRUE && (both.w != b.w || both.h != b.h)) {
        add(b);
        grew = true;
      }
    }
  }
  return true;
}

// Every leaf's extent, composed ones too: a fade may begin from a composition that holds fewer
// of them than the last frame's did (the pressed button among those composed).
void FrameCache::measureLeaves() {
  bounds_.resize(leaves_);
  for (std::size_t i = 0; i < leaves_; ++i) {
    bounds_[i] = extent(looks_[i]);
  }
}

// Whether a fade's first frame, over the `count` leaves under its curtain, can take the window's
// picture brought up to date: where leaves changed, from a composition of the first `same`
// leaves or fewer (this picture's, or one kept from before), and nothing changed below it. With
// all of them composed, reading the composition back costs less than bringing the window up to
// date and reading that.
bool FrameCache::fadesFromWindow(std::size_t same, std::size_t count, WindowFade& fade) {
  fade = {};
  if (stillCount_ > 0) {
    if (stillCount_ >= count) return false;
    fade = {still_.get(), stillCount_, stillWidth_, stillHeight_, {}};
  } else {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const KeptCompositions::Found found =
        kept_.find({looks_.data(), std::min(same, count)}, width, height);
    fade = {found.texture.get(), found.count, width, height, {}};
  }
  // With nothing composed, only a picture unchanged under the curtain.
  return changedRegion(fade.count, count, fade.dirty) &&
         (fade.composed != nullptr || SDL_RectEmpty(&fade.dirty));
}

// The window brought up to date under a fade's curtain: the composition copied over where the
// leaves changed, and the leaves above it drawn there as they would be composed, to stay under
// the curtain for the whole fade.
void FrameCache::bringWindowUpTo(std::size_t count, const WindowFade& fade,
                                 const SDL_Rect& content) {
  SDL_Rect part, region;
  const SDL_Rect whole{0, 0, fade.width, fade.height};
  broughtUp_ = {};
  // Within the texture: a source rectangle reaching past it would be cut and scaled.
  if (fade.composed != nullptr && SDL_IntersectRect(&fade.dirty, &whole, &part) == SDL_TRUE) {
    broughtUp_ = part;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(fade.composed, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, fade.composed, &part, &part);
    if (SDL_IntersectRect(&part, &content, &region) == SDL_TRUE) {
      SDL_RenderSetClipRect(renderer_, &region);
      composing_ = true;
      for (std::size_t i = fade.count; i < count; ++i) paintLeaf(looks_[i]);
      composing_ = false;
    }
  }
  SDL_RenderSetClipRect(renderer_, &content);
}

std::size_t FrameCache::unchanged() {
  const Viewport& v = lastView_;
  if (v.scale != view_.scale || v.offsetX != view_.offsetX || v.offsetY != view_.offsetY ||
      v.pixelWidth != view_.pixelWidth || v.pixelHeight != view_.pixelHeight) {
    kept_.clear();  // composed for another layout
    return 0;
  }
  std::size_t same = 0;
  const std::size_t both = std::min(leaves_, lastLeaves_);
  while (same < both && looks_[same] == lastLooks_[same]) ++same;
  return same;
}

void FrameCache::bakeUpTo(std::size_t count) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  if (width != stillWidth_ || height != stillHeight_) {
    stillCount_ = 0;
    faded_.reset();
    still_.reset();
    own_.reset();
    stillWidth_ = width, stillHeight_ = height;
  }
  // Composed anew: from what was composed ahead or kept of it, used as it is when it shows them
  // all (a copy would cost a pass over the window), or else keeping what is worth it.
  const std::span<const Look> looks{looks_.data(), count};
  std::size_t keepAt = 0;
  if (stillCount_ == 0) {
    KeptCompositions::Found found = kept_.find(looks, width, height);
    still_ = std::move(found.texture);
    stillCount_ = found.count;
    if (stillCount_ == 0) keepAt = kept_.worthKeeping(looks);
  }
  if (stillCount_ == count) return;
  // More leaves to compose: into the painter's own texture, begun from what there is.
  if (!own_) {
    own_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width,
                                 height),
               SdlDeleter{});
  }
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  if (!own_ || SDL_SetRenderTarget(renderer_, own_.get()) != 0) {
    own_.reset();
    still_.reset();
    stillCount_ = 0;
    SDL_RenderSetClipRect(renderer_, &clip);
    return;
  }
  if (stillCount_ == 0) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  } else if (still_ != own_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(still_.get(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, still_.get(), nullptr, nullptr);
  }
  still_ = own_;
  SDL_RenderSetClipRect(renderer_, &clip);
  composing_ = true;
  for (std::size_t i = stillCount_; i < count; ++i) {
    paintLeaf(looks_[i]);
    if (i + 1 == keepAt) kept_.keep(renderer_, own_.get(), {looks_.data(), keepAt}, width, height);
  }
  composing_ = false;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, &clip);
  stillCount_ = count;
}

// The frame shows exactly the picture a screen's entry was composed into ahead: one copy over
// the whole window. What is composed for the frames after it stays as it was, so a press that
// changes a leaf low in it still redraws just that leaf's place.
bool FrameCache::copyEntered() {
  if (stillCount_ >= leaves_) return false;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  SDL_Texture* entered = kept_.entered({looks_.data(), leaves_}, width, height, true);
  if (entered == nullptr) return false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetTextureBlendMode(entered, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, entered, nullptr, nullptr);
  return true;
}

// A black rectangle over the whole content area, as the fade between screens is.
bool FrameCache::fadesToBlack(const Look& look, Uint8& alpha) const {
  if (look.kind != Node::Kind::RoundRect || look.color.r != 0 || look.color.g != 0 ||
      look.color.b != 0 || look.borderWidth > 0) {
    return false;
  }
  const auto scale = static_cast<float>(view_.scale);
  if (look.radius * scale >= 0.5f) return false;
  const float w = std::abs(look.width * look.scaleX), h = std::abs(look.height * look.scaleY);
  const float left = look.ox + look.x - w / 2, top = look.oy + look.y - h / 2;
  if (left > 0 || top > 0 || left + w < static_cast<float>(view_.contentWidth) ||
      top + h < static_cast<float>(view_.contentHeight)) {
    return false;
  }
  alpha = channel(look.alpha * look.color.a);
  return true;
}

// The still layers darkened as the black rectangle's blend would, in one pass instead of a copy
// and then a blend of every pixel.
bool FrameCache::drawStillFaded(std::size_t count, Uint8 alpha, bool fromWindow) {
  if (alpha == 255) return true;  // black: the caller clears
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  if (!stillRead_ || fadeCount_ != count) {
    if (fromWindow) {
      fadeCount_ = count;
      return keepWindow(alpha);
    }
    if (!readStill()) return false;
    fadeCount_ = count;
  }
  const int w = fadeWidth_, h = fadeHeight_;
  if (SDL_Surface* window = windowSurface(w, h)) {
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0) return false;
    darkenRows(window->pixels, window->pitch, alpha);
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    return true;
  }
  int fw = 0, fh = 0;
  if (faded_ &&
      (SDL_QueryTexture(faded_.get(), nullptr, nullptr, &fw, &fh) != 0 || fw != w || fh != h)) {
    faded_.reset();
  }
  if (!faded_) {
    faded_.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!faded_) return false;
    SDL_SetTextureBlendMode(faded_.get(), SDL_BLENDMODE_NONE);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(faded_.get(), nullptr, &pixels, &pitch) != 0) return false;
  darkenRows(pixels, pitch, alpha);
  SDL_UnlockTexture(faded_.get());
  SDL_RenderSetClipRect(renderer_, nullptr);  // its bars are black too
  SDL_RenderCopy(renderer_, faded_.get(), nullptr, nullptr);
  SDL_RenderSetClipRect(renderer_, &clip);
  return true;
}

// The still layers' pixels, read back from their composition, or ahead (readAhead) when they were.
bool FrameCache::readStill() {
  if (kept_.takePixels({looks_.data(), stillCount_}, stillWidth_, stillHeight_, stillPixels_)) {
    fadeWidth_ = stillWidth_, fadeHeight_ = stillHeight_;
    return stillRead_ = true;
  }
  const std::size_t row = static_cast<std::size_t>(stillWidth_) * 4;
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  // Sized once: resized after a clear, a vector would zero every byte first.
  stillPixels_.resize(row * static_cast<std::size_t>(stillHeight_));
  stillRead_ = SDL_SetRenderTarget(renderer_, still_.get()) == 0 &&
               SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, stillPixels_.data(),
                                    static_cast<int>(row)) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, &clip);
  fadeWidth_ = stillWidth_, fadeHeight_ = stillHeight_;
  return stillRead_;
}

// The last frame's pixels, as the window shows them, kept; the window darkened.
bool FrameCache::keepWindow(Uint8 alpha) {
  stillRead_ = false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* window = windowSurface(w, h);
  if (window == nullptr || (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0)) return false;
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  if (mirrored_ && fadeWidth_ == w && fadeHeight_ == h) {
    // Kept ahead: only what this frame changed is copied in, then darkened as later frames are.
    for (int y = broughtUp_.y; y < broughtUp_.y + broughtUp_.h; ++y) {
      const auto at = static_cast<std::size_t>(broughtUp_.x) * 4;
      std::memcpy(stillPixels_.data() + row * static_cast<std::size_t>(y) + at,
                  static_cast<const Uint8*>(window->pixels) +
                      static_cast<std::ptrdiff_t>(window->pitch) * y + at,
                  static_cast<std::size_t>(broughtUp_.w) * 4);
    }
    darkenRows(window->pixels, window->pitch, alpha);
  } else {
    sizeStillPixels(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
      darkenKeeping(
          static_cast<Uint8*>(window->pixels) + static_cast<std::ptrdiff_t>(window->pitch) * y,
          stillPixels_.data() + row * static_cast<std::size_t>(y), row, alpha);
    }
  }
  mirrored_ = false;
  pressed_.ready = false;
  if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
  fadeWidth_ = w, fadeHeight_ = h;
  stillRead_ = true;
  return true;
}

void FrameCache::darkenRows(void* pixels, int pitch, Uint8 alpha) const {
  const std::size_t row = static_cast<std::size_t>(fadeWidth_) * 4;
  if (static_cast<std::size_t>(pitch) == row) {
    darken(stillPixels_.data(), static_cast<Uint8*>(pixels),
           row * static_cast<std::size_t>(fadeHeight_), alpha);
    return;
  }
  for (int y = 0; y < fadeHeight_; ++y) {
    darken(stillPixels_.data() + row * static_cast<std::size_t>(y),
           static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(pitch) * y, row, alpha);
  }
}

// NOTE: the software renderer draws a window straight into the window's surface; a frame that
// is all computed pixels (a fade) is written there, after what was queued, rather than into a
// texture the renderer would then copy: a pass over the whole window less.
SDL_Surface* FrameCache::windowSurface(int width, int height) const {
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  if (window == nullptr || SDL_GetRenderTarget(renderer_) != nullptr) return nullptr;
  if (SDL_RenderFlush(renderer_) != 0) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->w != width || surface->h != height ||
      surface->format->format != SDL_PIXELFORMAT_RGB888) {
    return nullptr;
  }
  return surface;
}

SDL_Rect FrameCache::extent(const Look& look) {
  SDL_Rect all{};
  auto add = [&](SDL_FRect r) {
    if (r.w < 0) r.x += r.w, r.w = -r.w;
    if (r.h < 0) r.y += r.h, r.h = -r.h;
    if (!(r.w > 0 && r.h > 0)) return;
    // Whole pixels outward, and two more: rims are feathered and copies placed to the nearest
    // pixel.
    constexpr float kMargin = 2;
    const int left = static_cast<int>(std::floor(r.x - kMargin));
    const int top = static_cast<int>(std::floor(r.y - kMargin));
    const SDL_Rect whole{left, top, static_cast<int>(std::ceil(r.x + r.w + kMargin)) - left,
                         static_cast<int>(std::ceil(r.y + r.h + kMargin)) - top};
    if (SDL_RectEmpty(&all)) {
      all = whole;
    } else {
      SDL_UnionRect(&all, &whole, &all);
    }
  };
  switch (look.kind) {
    case Node::Kind::Image:
      add(imageRect(static_cast<const Image&>(*look.node), look.ox, look.oy));
      break;
    case Node::Kind::Text: {
      const TextPlace place = placeText(static_cast<const Text&>(*look.node), look.ox, look.oy);
      if (place.rendered == nullptr) break;
      add(place.dst);
      if (look.backdrop.a > 0) add(place.pill);
      if (place.outline != nullptr) add(place.around);
      break;
    }
    case Node::Kind::RoundRect:
      add(roundRectRect(static_cast<const RoundRect&>(*look.node), look.ox, look.oy));
      break;
    case Node::Kind::Group:
      break;
  }
  return all;
}

// NOTE: cropped art is always drawn from a copy of its fitted size: scaled straight into the
// crop, the renderer samples it a little differently, and the first frame would not match the
// next. (A GPU scales as it draws, every frame alike: the plain painter makes no copies.)
SDL_Texture* FrameCache::scaledCopy(const LoadedImage& loaded, int width, int height,
                                    bool cropped) {
  return scaled_.get(loaded.texture, loaded.width, loaded.height, width, height,
                     composing_ || cropped);
}

}  // namespace rt::sdl
