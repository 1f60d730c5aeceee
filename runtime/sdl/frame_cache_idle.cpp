// The painter's part while the picture on show stands still: what the first frame of a change
// would otherwise do in that frame, done once ahead (see FrameCache::stepAhead).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/sdl/frame_cache.h"
#include "runtime/sdl/large_buffers.h"
#include "runtime/sdl/shown_leaves.h"

namespace rt::sdl {
namespace {

// The button as the press shows it: `grown`, grown by its pressed scale, drawn in its `look`.
void lookPressed(const Image& button, Image& grown, Look& look) {
  grown.x = button.x, grown.y = button.y, grown.width = button.width, grown.height = button.height;
  grown.scaleX = button.scaleX * button.pressedScale;
  grown.scaleY = button.scaleY * button.pressedScale;
  grown.alpha = button.alpha, grown.color = button.color, grown.fit = button.fit;
  look.node = &grown;
  look.scaleX = grown.scaleX, look.scaleY = grown.scaleY;
}

}  // namespace

bool FrameCache::stepAhead(const Group& root, bool last) {
  if (aheadDone_) return false;
  if (keepWindowAhead() || makePressedAhead(root) || drawPressAhead(root, last)) return true;
  aheadDone_ = !mirrored_ || pressTried_;
  return false;
}

// NOTE: a fade's first frame keeps the window's picture to darken it frame after frame; kept
// here, ahead, that frame only copies in what it changed, and the buffer's pages are touched
// before any frame needs them.
bool FrameCache::keepWindowAhead() {
  if (mirrored_ || !shows_) return false;
  SDL_Surface* window = windowSurface(shownWidth_, shownHeight_);
  if (window == nullptr || window != shownOn_ || window->pixels != shownPixels_) return false;
  if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0) return false;
  const std::size_t row = static_cast<std::size_t>(window->w) * 4;
  sizeStillPixels(row * static_cast<std::size_t>(window->h));
  for (int y = 0; y < window->h; ++y) {
    std::memcpy(
        stillPixels_.data() + row * static_cast<std::size_t>(y),
        static_cast<const Uint8*>(window->pixels) + static_cast<std::ptrdiff_t>(window->pitch) * y,
        row);
  }
  if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
  stillRead_ = false;  // no longer what an earlier fade read
  fadeWidth_ = window->w, fadeHeight_ = window->h;
  mirrored_ = true;
  return true;
}

// Picture-sized and kept for the run: taken in huge pages where the system has them, and first
// touched here rather than by a frame.
void FrameCache::sizeStillPixels(std::size_t bytes) {
  if (stillPixels_.capacity() < bytes) {
    stillPixels_ = {};
    stillPixels_.reserve(bytes);
    adviseLargeBuffer(stillPixels_.data(), stillPixels_.capacity());
  }
  stillPixels_.resize(bytes);
}

// A button that grows when pressed is drawn at its pressed size by the very frame the press
// shows: its picture at full size decoded, and scaled to that size, here instead.
bool FrameCache::makePressedAhead(const Group& root) {
  bool worked = false;
  forEachShownLeaf(root, root.x, root.y, root.alpha, [&](const Node& node, float, float, float) {
    if (worked || node.kind() != Node::Kind::Image || node.pressedScale == 1 ||
        !node.takesTouches()) {
      return;
    }
    const auto& image = static_cast<const Image&>(node);
    if (image.fit != ImageFit::Stretch) return;
    const auto width = static_cast<int>(
        std::lround(std::abs(image.width * image.scaleX * image.pressedScale) * view_.scale));
    const auto height = static_cast<int>(
        std::lround(std::abs(image.height * image.scaleY * image.pressedScale) * view_.scale));
    if (width <= 0 || height <= 0) return;
    const bool highRes = view_.highResolution();
    // Kept for the press, though no frame draws it at that size yet.
    if (!images_.ready(image.file, highRes, width, height)) {
      images_.get(image.file, highRes, width, height).ahead = true;
      worked = true;
      return;
    }
    const LoadedImage& loaded = images_.get(image.file, highRes, width, height);
    loaded.ahead = true;
    if (loaded.texture == nullptr || scaled_.holds(loaded.texture, width, height) ||
        (loaded.width == width && loaded.height == height)) {
      return;
    }
    worked =
        scaled_.get(loaded.texture, loaded.width, loaded.height, width, height, true) != nullptr;
  });
  return worked;
}

// NOTE: the first frame of a fade begun by pressing a button that grows brings the window up to
// date where the button was and is (fadesFromWindow); that is drawn here, ahead, by the same
// functions into the window itself, read and put back from the pixels kept ahead: nothing of it
// is presented. The frame then only copies it in, when what it shows is what was foreseen.
bool FrameCache::drawPressAhead(const Group& root, bool last) {
  if (pressTried_ || !mirrored_) return false;
  std::vector<Look> looks;
  looksAhead(root, looks);
  if (looks.size() != lastLeaves_ || !std::equal(looks.begin(), looks.end(), lastLooks_.begin())) {
    pressTried_ = true;  // changed since the last frame: the next one is for that
    return true;
  }
  const auto grows = std::find_if(looks.begin(), looks.end(), [](const Look& look) {
    return look.kind == Node::Kind::Image && look.node->pressedScale != 1 &&
           look.node->takesTouches();
  });
  if (grows == looks.end()) {
    pressTried_ = true;
    return true;
  }
  const auto at = static_cast<std::size_t>(grows - looks.begin());
  const auto& button = static_cast<const Image&>(*grows->node);
  Image grown(button.file);
  lookPressed(button, grown, *grows);
  // The frame's own state as the press would find it.
  std::swap(looks_, looks);
  const std::size_t leaves = std::exchange(leaves_, looks_.size());
  const std::size_t still = stillCount_;
  if (stillCount_ > at) stillCount_ = 0;
  measureLeaves();
  WindowFade fade;
  bool drawn = fadesFromWindow(at, leaves_, fade) && fade.composed != nullptr &&
               SDL_RectEmpty(&fade.dirty) == SDL_FALSE;
  // The layers under the button may yet be composed ahead (runtime/sdl/rehearsal.h).
  pressTried_ = drawn || last;
  if (drawn) drawn = drawPressedPart(fade);
  stillCount_ = still;
  leaves_ = leaves;
  std::swap(looks_, looks);
  if (drawn) {
    looks[at].node = &button;
    pressed_.looks = std::move(looks);
    pressed_.dirty = fade.dirty;
    pressed_.ready = true;
  }
  return pressTried_;
}

// Brings the window up to date as the press frame would, keeps what that drew and puts the
// still picture back; false where nothing was drawn.
bool FrameCache::drawPressedPart(const WindowFade& fade) {
  SDL_Rect clip;
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  SDL_RenderGetClipRect(renderer_, &clip);
  const SDL_Rect content{static_cast<int>(std::lround(view_.offsetX)),
                         static_cast<int>(std::lround(view_.offsetY)),
                         static_cast<int>(std::lround(view_.contentWidth * view_.scale)),
                         static_cast<int>(std::lround(view_.contentHeight * view_.scale))};
  bringWindowUpTo(leaves_, fade, content);
  SDL_Surface* window = windowSurface(shownWidth_, shownHeight_);
  const bool drawn = window != nullptr && SDL_RectEmpty(&broughtUp_) == SDL_FALSE &&
                     (!SDL_MUSTLOCK(window) || SDL_LockSurface(window) == 0);
  if (drawn) {
    keepPressedPixels(*window);
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
  }
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  return drawn;
}

// The pixels the press drew, kept for its frame, and the still ones put back in their place.
void FrameCache::keepPressedPixels(const SDL_Surface& window) {
  const SDL_Rect part = broughtUp_;
  const auto row = static_cast<std::size_t>(part.w) * 4;
  const auto pitch = static_cast<std::size_t>(window.pitch);
  const auto kept = static_cast<std::size_t>(fadeWidth_) * 4;
  pressed_.pixels.resize(row * static_cast<std::size_t>(part.h));
  for (int y = 0; y < part.h; ++y) {
    const auto line = static_cast<std::size_t>(part.y) + static_cast<std::size_t>(y);
    const auto left = static_cast<std::size_t>(part.x) * 4;
    Uint8* shown = static_cast<Uint8*>(window.pixels) + pitch * line + left;
    std::memcpy(pressed_.pixels.data() + row * static_cast<std::size_t>(y), shown, row);
    std::memcpy(shown, stillPixels_.data() + kept * line + left, row);  // put back
  }
  pressed_.part = part;
}

bool FrameCache::takePressAhead(std::size_t count, const WindowFade& fade) {
  const PressAhead& p = pressed_;
  // From another composition than foreseen (kept ones come and go) the same leaves still draw
  // the same pixels there, as every partial frame does.
  if (!p.ready || !mirrored_ || p.looks.size() != count ||
      SDL_RectEquals(&p.dirty, &fade.dirty) == SDL_FALSE ||
      !std::equal(p.looks.begin(), p.looks.end(), looks_.begin())) {
    return false;
  }
  SDL_Surface* window = windowSurface(fadeWidth_, fadeHeight_);
  if (window == nullptr || (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0)) return false;
  const auto row = static_cast<std::size_t>(p.part.w) * 4;
  const auto pitch = static_cast<std::size_t>(window->pitch);
  auto* pixels = static_cast<Uint8*>(window->pixels) + pitch * static_cast<std::size_t>(p.part.y) +
                 static_cast<std::size_t>(p.part.x) * 4;
  for (int y = 0; y < p.part.h; ++y) {
    std::memcpy(pixels + pitch * static_cast<std::size_t>(y),
                p.pixels.data() + row * static_cast<std::size_t>(y), row);
  }
  if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
  broughtUp_ = p.part;
  return true;
}

}  // namespace rt::sdl
