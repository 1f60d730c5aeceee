#include "runtime/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/sdl/darken.h"
#include "runtime/sdl/shown_leaves.h"

namespace rt::sdl {
namespace {

Uint8 channel(float fraction) {
  return static_cast<Uint8>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255));
}

}  // namespace

// The plain painter: every shown leaf drawn bottom-up over a black window, each from its
// texture made once. On a GPU that is the whole frame; in software the frame cache
// (cachedFrame) draws the same picture with less work.
void Painter::paint(const Group& root) {
  // Images are loaded before the frame begins: loading may let the page run (in a browser),
  // which must not find a frame half drawn.
  const bool shown = root.visible && !root.discarded() && root.alpha > 0;
  if (shown) collectUnloaded(root, root.alpha);
  if (!unloaded_.empty()) {
    images_.loadAll(unloaded_, view_.highResolution());
    unloaded_.clear();
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Rect content{static_cast<int>(std::lround(view_.offsetX)),
                         static_cast<int>(std::lround(view_.offsetY)),
                         static_cast<int>(std::lround(view_.contentWidth * view_.scale)),
                         static_cast<int>(std::lround(view_.contentHeight * view_.scale))};
  if (!shown) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetClipRect(renderer_, &content);
    shows_ = false;
    return;
  }
  SDL_RenderSetClipRect(renderer_, &content);
  leaves_ = 0;
  gather(root, root.x, root.y, root.alpha);
  // Every picture on show counts as drawn, those under a composition too.
  for (std::size_t i = 0; i < leaves_; ++i) {
    if (looks_[i].kind == Node::Kind::Image) images_.shown(looks_[i].file, view_.highResolution());
  }
  if (composes_) {
    cachedFrame(content);
  } else {
    measureLeaves();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetClipRect(renderer_, &content);
    for (std::size_t i = 0; i < leaves_; ++i) paintLeaf(looks_[i]);
  }
  std::swap(looks_, lastLooks_);
  std::swap(bounds_, lastBounds_);
  lastLeaves_ = leaves_;
  lastView_ = view_;
}

// The frame cache's part of a frame: how many bottom layers it takes from a composition (or
// from the window, for a fade), and then the leaves above them.
Painter::CachedPlan Painter::planCachedFrame() {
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

void Painter::cachedFrame(const SDL_Rect& content) {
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
bool Painter::copyStill(const SDL_Rect* dirty, const SDL_Rect& content, SDL_Rect& region) {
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
bool Painter::windowKept() {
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
bool Painter::windowChangedAt(Uint32 ticks) {
  if (shows_ && static_cast<Sint32>(wholeAt_ - ticks) > 0) return false;
  shows_ = false;
  return true;
}

// The first `count` leaves against the last frame's picture: where the leaves that differ were
// and are, when all lie above the first `from` (composed). Every other leaf from there that
// reaches into that region is taken in whole, so none is drawn cut by its edge: a scaled copy cut
// by a clip samples its source a little differently, and the region's pixels would not be the
// full frame's.
bool Painter::changedRegion(std::size_t from, std::size_t count, SDL_Rect& dirty) const {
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
void Painter::measureLeaves() {
  bounds_.resize(leaves_);
  for (std::size_t i = 0; i < leaves_; ++i) {
    bounds_[i] = composes_ ? extent(looks_[i]) : SDL_Rect{0, 0, -1, -1};
  }
}

// Whether a fade's first frame, over the `count` leaves under its curtain, can take the window's
// picture brought up to date: where leaves changed, from a composition of the first `same`
// leaves or fewer (this picture's, or one kept from before), and nothing changed below it. With
// all of them composed, reading the composition back costs less than bringing the window up to
// date and reading that.
bool Painter::fadesFromWindow(std::size_t same, std::size_t count, WindowFade& fade) {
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
void Painter::bringWindowUpTo(std::size_t count, const WindowFade& fade, const SDL_Rect& content) {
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

void Painter::gather(const Group& group, float ox, float oy, float alpha) {
  forEachShownLeaf(group, ox, oy, alpha, [this](const Node& node, float x, float y, float shown) {
    if (leaves_ == looks_.size()) looks_.emplace_back();
    looks_[leaves_++].take(node, x, y, shown);
  });
}

std::size_t Painter::unchanged() {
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

void Painter::bakeUpTo(std::size_t count) {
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
bool Painter::copyEntered() {
  if (!composes_ || stillCount_ >= leaves_) return false;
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
bool Painter::fadesToBlack(const Look& look, Uint8& alpha) const {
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
bool Painter::drawStillFaded(std::size_t count, Uint8 alpha, bool fromWindow) {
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
bool Painter::readStill() {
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
bool Painter::keepWindow(Uint8 alpha) {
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

void Painter::darkenRows(void* pixels, int pitch, Uint8 alpha) const {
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
SDL_Surface* Painter::windowSurface(int width, int height) const {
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

void Painter::paintLeaf(const Look& look) {
  switch (look.kind) {
    case Node::Kind::Image:
      paintImage(static_cast<const Image&>(*look.node), look.ox, look.oy, look.alpha);
      break;
    case Node::Kind::Text:
      paintText(static_cast<const Text&>(*look.node), look.ox, look.oy, look.alpha);
      break;
    case Node::Kind::RoundRect:
      paintRoundRect(static_cast<const RoundRect&>(*look.node), look.ox, look.oy, look.alpha);
      break;
    case Node::Kind::Group:
      break;
  }
}

SDL_Rect Painter::extent(const Look& look) {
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

void Painter::collectUnloaded(const Group& group, float alpha) {
  for (const auto& child : group.children()) {
    const Node& node = *child;
    const float shown = alpha * node.alpha;
    if (node.discarded()) continue;
    const bool preloaded =
        node.kind() == Node::Kind::Image && static_cast<const Image&>(node).preload;
    if ((!node.visible || shown <= 0) && !preloaded) continue;
    if (node.kind() == Node::Kind::Group) {
      collectUnloaded(static_cast<const Group&>(node), shown);
    } else if (node.kind() == Node::Kind::Image) {
      const auto& image = static_cast<const Image&>(node);
      const bool highRes = view_.highResolution();
      // Fitted art is drawn at its own shape: never squeezed to the rectangle, but scaled to it
      // beside the decoding.
      if (image.fit == ImageFit::Stretch) {
        if (images_.has(image.file, highRes)) continue;
        const auto [width, height] = pixelSize(image);
        unloaded_.push_back({image.file, width, height});
      } else {
        const auto [w, h] = fittedBox(image);
        if (images_.fittedReady(image.file, highRes, image.fit, w, h)) continue;
        unloaded_.push_back({image.file, 0, 0, image.fit, w, h});
      }
    }
  }
}

void Painter::setScaleMode(SDL_Texture* texture, int width, int height, double toWidth,
                           double toHeight) {
  // Blocky pixels beat a blur when magnified; averaging keeps minified detail from shimmering.
  const bool magnified = toWidth * toHeight > static_cast<double>(width) * height;
  SDL_SetTextureScaleMode(texture, magnified ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void Painter::copy(SDL_Texture* texture, int width, int height, SDL_FRect dst) {
  int flip = SDL_FLIP_NONE;
  if (dst.w < 0) {
    dst.x += dst.w, dst.w = -dst.w;
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (dst.h < 0) {
    dst.y += dst.h, dst.h = -dst.h;
    flip |= SDL_FLIP_VERTICAL;
  }
  setScaleMode(texture, width, height, dst.w, dst.h);
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

std::pair<float, float> Painter::fittedBox(const Image& image) const {
  const auto scale = static_cast<float>(view_.scale);
  const float w = image.width * image.scaleX * scale, h = image.height * image.scaleY * scale;
  return w > 0 && h > 0 ? std::pair{w, h} : std::pair{0.0f, 0.0f};
}

SDL_FRect Painter::imageRect(const Image& image, float ox, float oy) const {
  const float w = image.width * image.scaleX;
  const float h = image.height * image.scaleY;
  const auto scale = static_cast<float>(view_.scale);
  return {static_cast<float>(view_.toPixelX(ox + image.x - w / 2)),
          static_cast<float>(view_.toPixelY(oy + image.y - h / 2)), w * scale, h * scale};
}

void Painter::paintImage(const Image& image, float ox, float oy, float alpha) {
  const float w = image.width * image.scaleX;
  const float h = image.height * image.scaleY;
  const SDL_FRect dst = imageRect(image, ox, oy);
  const float shown = alpha * image.color.a;
  const bool fitted = image.fit != ImageFit::Stretch && w > 0 && h > 0;
  const auto [pw, ph] = fitted ? std::pair{0, 0} : pixelSize(image);
  const auto [boxW, boxH] = fittedBox(image);
  const LoadedImage& loaded =
      fitted ? images_.getFitted(image.file, view_.highResolution(), image.fit, boxW, boxH)
             : images_.get(image.file, view_.highResolution(), pw, ph);
  if (loaded.texture == nullptr) {
    paintPlaceholder(dst, shown);
    return;
  }
  auto prepare = [&](SDL_Texture* texture) {
    SDL_SetTextureColorMod(texture, channel(image.color.r), channel(image.color.g),
                           channel(image.color.b));
    SDL_SetTextureAlphaMod(texture, channel(shown));
    SDL_SetTextureBlendMode(texture,
                            loaded.opaque && shown >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  };
  prepare(loaded.texture);
  if (fitted) {
    paintFitted(image.fit, loaded, dst, prepare);
    return;
  }
  if (w < 0 || h < 0 || pw <= 0 || ph <= 0) {
    copy(loaded.texture, loaded.width, loaded.height, dst);
    return;
  }
  // Whole pixels: a texture made for this size is then copied as it is, never resampled.
  const SDL_Rect whole{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                       pw, ph};
  if (SDL_Texture* scaled = scaledCopy(loaded, pw, ph, composing_)) {
    prepare(scaled);
    SDL_RenderCopy(renderer_, scaled, nullptr, &whole);
    return;
  }
  setScaleMode(loaded.texture, loaded.width, loaded.height, pw, ph);
  SDL_RenderCopy(renderer_, loaded.texture, nullptr, &whole);
}

template <class Prepare>
void Painter::paintFitted(ImageFit fit, const LoadedImage& loaded, const SDL_FRect& dst,
                          const Prepare& prepare) {
  if (loaded.width <= 0 || loaded.height <= 0) return;
  const auto [fw, fh] = fittedSize(fit, loaded.fileWidth, loaded.fileHeight, dst.w, dst.h);
  const SDL_Rect whole{static_cast<int>(std::lround(dst.x + (dst.w - fw) / 2)),
                       static_cast<int>(std::lround(dst.y + (dst.h - fh) / 2)), fw, fh};
  // Cropped to its rectangle as well as to the content area.
  SDL_Rect before{}, clip{};
  SDL_RenderGetClipRect(renderer_, &before);
  const SDL_Rect box{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                     static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  if (!clipped) {
    clip = box;
  } else if (SDL_IntersectRect(&before, &box, &clip) == SDL_FALSE) {
    return;
  }
  SDL_RenderSetClipRect(renderer_, &clip);
  // NOTE: in software, cropped art is always drawn from a copy of its fitted size: scaled
  // straight into the crop, the renderer samples it a little differently, and the first frame
  // would not match the next. A GPU (a browser's WebGL too) scales as it draws, every frame
  // alike, so a copy would only cost its first frame a pass.
  const bool cropped = composes_ && (fw > box.w || fh > box.h);
  if (SDL_Texture* scaled = scaledCopy(loaded, fw, fh, composing_ || cropped)) {
    prepare(scaled);
    SDL_RenderCopy(renderer_, scaled, nullptr, &whole);
  } else {
    setScaleMode(loaded.texture, loaded.width, loaded.height, fw, fh);
    SDL_RenderCopy(renderer_, loaded.texture, nullptr, &whole);
  }
  SDL_RenderSetClipRect(renderer_, clipped ? &before : nullptr);
}

SDL_Texture* Painter::scaledCopy(const LoadedImage& loaded, int width, int height, bool again) {
  if (!composes_) return nullptr;  // a GPU scales as it draws, for next to nothing
  return scaled_.get(loaded.texture, loaded.width, loaded.height, width, height, again);
}

std::pair<int, int> Painter::pixelSize(const Image& image) const {
  return {static_cast<int>(std::lround(std::abs(image.width * image.scaleX) * view_.scale)),
          static_cast<int>(std::lround(std::abs(image.height * image.scaleY) * view_.scale))};
}

Painter::TextPlace Painter::placeText(const Text& text, float ox, float oy) {
  TextPlace place;
  const RenderedText& rendered = texts_.render(text);
  if (rendered.texture == nullptr) return place;
  place.rendered = &rendered;
  // The layout box is centred on the text's position; lines narrower than a wrapped box sit in
  // it as aligned (SDL_ttf aligns within the widest line only).
  float inset = 0;
  if (rendered.width < rendered.boxWidth) {
    const auto spare = static_cast<float>(rendered.boxWidth - rendered.width);
    if (text.align == TextAlign::Center) inset = spare / 2;
    if (text.align == TextAlign::Right) inset = spare;
  }
  const double cx = view_.toPixelX(ox + text.x);
  const double cy = view_.toPixelY(oy + text.y);
  const float left = static_cast<float>(cx) - rendered.boxWidth * text.scaleX / 2;
  const float top = static_cast<float>(cy) - rendered.height * text.scaleY / 2;
  // Whole pixels at scale 1: a glyph raster drawn between pixels would blur.
  const SDL_FRect dst{std::round(left + inset * text.scaleX), std::round(top),
                      rendered.width * text.scaleX, rendered.height * text.scaleY};
  place.dst = dst;
  const auto scale = static_cast<float>(view_.scale);
  if (text.backdrop.a > 0) {
    const float pad = text.backdropPadding * scale;
    place.pill = {dst.x - pad - dst.h / 4, dst.y - pad / 2, dst.w + 2 * pad + dst.h / 2,
                  dst.h + pad};
  }
  if (text.outline > 0) {
    place.rim = std::max(1, static_cast<int>(std::lround(text.outline * scale)));
    const RenderedText& outline = texts_.render(text, place.rim);
    if (outline.texture != nullptr) {
      place.outline = &outline;
      place.around = {dst.x - static_cast<float>(place.rim) * text.scaleX,
                      dst.y - static_cast<float>(place.rim) * text.scaleY,
                      outline.width * text.scaleX, outline.height * text.scaleY};
    }
  }
  return place;
}

void Painter::paintText(const Text& text, float ox, float oy, float alpha) {
  const TextPlace place = placeText(text, ox, oy);
  if (place.rendered == nullptr) return;
  const RenderedText& rendered = *place.rendered;
  if (text.backdrop.a > 0) {
    roundRects_.draw(place.pill, place.pill.h / 2,
                     {channel(text.backdrop.r), channel(text.backdrop.g), channel(text.backdrop.b),
                      channel(alpha * text.backdrop.a)});
  }
  if (place.outline != nullptr) {
    const RenderedText& outline = *place.outline;
    SDL_SetTextureColorMod(outline.texture, channel(text.outlineColor.r),
                           channel(text.outlineColor.g), channel(text.outlineColor.b));
    SDL_SetTextureAlphaMod(outline.texture, channel(alpha * text.outlineColor.a));
    copy(outline.texture, outline.width, outline.height, place.around);
  }
  SDL_SetTextureColorMod(rendered.texture, channel(text.color.r), channel(text.color.g),
                         channel(text.color.b));
  SDL_SetTextureAlphaMod(rendered.texture, channel(alpha * text.color.a));
  copy(rendered.texture, rendered.width, rendered.height, place.dst);
}

SDL_FRect Painter::roundRectRect(const RoundRect& rect, float ox, float oy) const {
  const float w = rect.width * rect.scaleX;
  const float h = rect.height * rect.scaleY;
  const auto scale = static_cast<float>(view_.scale);
  return {static_cast<float>(view_.toPixelX(ox + rect.x - std::abs(w) / 2)),
          static_cast<float>(view_.toPixelY(oy + rect.y - std::abs(h) / 2)), std::abs(w) * scale,
          std::abs(h) * scale};
}

void Painter::paintRoundRect(const RoundRect& rect, float ox, float oy, float alpha) {
  const auto scale = static_cast<float>(view_.scale);
  const SDL_FRect dst = roundRectRect(rect, ox, oy);
  const SDL_Color color{channel(rect.color.r), channel(rect.color.g), channel(rect.color.b),
                        channel(alpha * rect.color.a)};
  const float border = std::min(rect.borderWidth * scale, std::min(dst.w, dst.h) / 2);
  if (border > 0 && rect.borderColor.a > 0) {
    const SDL_FRect inner{dst.x + border, dst.y + border, dst.w - 2 * border, dst.h - 2 * border};
    if (color.a > 0) {
      roundRects_.draw(inner, std::max(0.0f, rect.radius * scale - border), color);
    }
    rings_.draw(renderer_, dst, rect.radius * scale, border,
                {channel(rect.borderColor.r), channel(rect.borderColor.g),
                 channel(rect.borderColor.b), channel(alpha * rect.borderColor.a)});
    return;
  }
  if (color.a == 0) return;
  roundRects_.draw(dst, rect.radius * scale, color);
}

void Painter::paintPlaceholder(const SDL_FRect& rect, float alpha) {
  SDL_FRect dst = rect;
  if (dst.w < 0) dst.x += dst.w, dst.w = -dst.w;
  if (dst.h < 0) dst.y += dst.h, dst.h = -dst.h;
  const Uint8 a = channel(alpha);
  if (a == 0 || dst.w <= 0 || dst.h <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 255, 0, 255, a);
  SDL_RenderFillRectF(renderer_, &dst);
  SDL_SetRenderDrawColor(renderer_, 40, 0, 40, a);
  // A few pixels thick so it reads at any size.
  const float thick = std::clamp(std::min(dst.w, dst.h) / 40, 1.0f, 4.0f);
  for (float t = 0; t < thick; t += 1) {
    const SDL_FRect border{dst.x + t, dst.y + t, dst.w - 2 * t, dst.h - 2 * t};
    SDL_RenderDrawRectF(renderer_, &border);
    SDL_RenderDrawLineF(renderer_, dst.x + t, dst.y, dst.x + dst.w - 1, dst.y + dst.h - 1 - t);
    SDL_RenderDrawLineF(renderer_, dst.x, dst.y + t, dst.x + dst.w - 1 - t, dst.y + dst.h - 1);
    SDL_RenderDrawLineF(renderer_, dst.x + dst.w - 1 - t, dst.y, dst.x, dst.y + dst.h - 1 - t);
    SDL_RenderDrawLineF(renderer_, dst.x + dst.w - 1, dst.y + t, dst.x + t, dst.y + dst.h - 1);
  }
}

}  // namespace rt::sdl
