// The painter's part while the picture on show stands still: what the first frame of a change
// would otherwise do in that frame, done once ahead (see Painter::stepAhead).
#include <cmath>
#include <cstring>

#include "runtime/sdl/large_buffers.h"
#include "runtime/sdl/painter.h"
#include "runtime/sdl/shown_leaves.h"

namespace rt::sdl {

bool Painter::stepAhead(const Group& root) {
  if (aheadDone_) return false;
  if (keepWindowAhead() || makePressedAhead(root)) return true;
  aheadDone_ = true;
  return false;
}

// NOTE: a fade's first frame keeps the window's picture to darken it frame after frame; kept
// here, ahead, that frame only copies in what it changed, and the buffer's pages are touched
// before any frame needs them.
bool Painter::keepWindowAhead() {
  if (!composes_ || mirrored_ || !shows_) return false;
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
void Painter::sizeStillPixels(std::size_t bytes) {
  if (stillPixels_.capacity() < bytes) {
    stillPixels_ = {};
    stillPixels_.reserve(bytes);
    adviseLargeBuffer(stillPixels_.data(), stillPixels_.capacity());
  }
  stillPixels_.resize(bytes);
}

// A button that grows when pressed is drawn at its pressed size by the very frame the press
// shows: its picture at full size decoded, and scaled to that size, here instead.
bool Painter::makePressedAhead(const Group& root) {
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
    if (!images_.ready(image.file, highRes, width, height)) {
      images_.get(image.file, highRes, width, height);
      worked = true;
      return;
    }
    const LoadedImage& loaded = images_.get(image.file, highRes, width, height);
    if (loaded.texture == nullptr || scaled_.holds(loaded.texture, width, height) ||
        (loaded.width == width && loaded.height == height)) {
      return;
    }
    worked =
        scaled_.get(loaded.texture, loaded.width, loaded.height, width, height, true) != nullptr;
  });
  return worked;
}

}  // namespace rt::sdl
