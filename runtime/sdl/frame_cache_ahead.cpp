// The painter's part in making a coming screen ready ahead (runtime/sdl/rehearsal.h): the same
// drawing as a frame's, into a composition of its own.
#include <algorithm>
#include <cmath>

#include "runtime/sdl/frame_cache.h"
#include "runtime/sdl/kept_textures.h"
#include "runtime/sdl/shown_leaves.h"

namespace rt::sdl {
namespace {

// Fills in the height and returns the width; the callers start both at 0. SDL gives the size of
// the current render target, so the size has to be asked before a texture is made the target.
int outputSize(SDL_Renderer* renderer, int& height) {
  int width = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  return width;
}

}  // namespace

// The list is emptied first, so a hidden or fully transparent group gives no looks at all.
// drawPressAhead compares the result with the last frame's leaves one by one, so order and values
// must match a frame's.
void FrameCache::looksAhead(const Group& group, std::vector<Look>& looks) {
  looks.clear();
  if (!group.visible || group.alpha <= 0) return;
  forEachShownLeaf(group, group.x, group.y, group.alpha,
                   [&looks](const Node& node, float ox, float oy, float alpha) {
                     looks.emplace_back().take(node, ox, oy, alpha);
                   });
}

bool FrameCache::keptAhead(std::span<const Look> looks) const {
  int height = 0;
  const int width = outputSize(renderer_, height);
  return kept_.holds(looks, width, height);
}

// Paints one leaf per call, so the caller hands in the same texture again for each next leaf, from
// the bottom up. A failure empties it along with the leaves already painted, and the composition
// has to begin again from the first one.
bool FrameCache::composeAhead(Owned<SDL_Texture>& composed, const Look& look) {
  int height = 0;
  const int width = outputSize(renderer_, height);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  SDL_RenderGetClipRect(renderer_, &clip);
  // The target goes back first, because SDL sets the clip on whichever target is current. SDL
  // reports an empty rectangle when clipping is off, so the flag decides whether to pass null
  // instead.
  const auto restore = [&] {
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  };
  const bool fresh = !composed;
  if (fresh) {
    composed.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                     width, height));
  }
  if (!composed || SDL_SetRenderTarget(renderer_, composed.get()) != 0) {
    composed.reset();
    restore();
    return false;
  }
  // A new target texture has undefined pixels. Clearing it once also blackens the margins outside
  // the content area, which no leaf reaches.
  if (fresh) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  // Clipped to the content area, as a frame's still layers are.
  const SDL_Rect content{static_cast<int>(std::lround(view_.offsetX)),
                         static_cast<int>(std::lround(view_.offsetY)),
                         static_cast<int>(std::lround(view_.contentWidth * view_.scale)),
                         static_cast<int>(std::lround(view_.contentHeight * view_.scale))};
  // Content of 1280 x 720 at scale 1.5 and offset (0, 60), for example, is clipped to 1920 x 1080
  // starting at row 60.
  SDL_RenderSetClipRect(renderer_, &content);
  composing_ = true;
  paintLeaf(look);
  composing_ = false;
  restore();
  return true;
}

// Takes over the texture. The looks must be just those painted into it, in the same order, since
// later lookups go by them.
void FrameCache::keepAhead(Owned<SDL_Texture> composed, std::span<const Look> looks) {
  int height = 0;
  const int width = outputSize(renderer_, height);
  kept_.adopt(std::move(composed), looks, width, height);
}

// The caller feeds the returned row into the next call. With a height of 1080 and 270 rows at a
// time, the calls start at 0, 270, 540 and 810, and the last returns 1080.
int FrameCache::readAhead(std::span<const Look> looks, int row, int rows) {
  int height = 0;
  const int width = outputSize(renderer_, height);
  return kept_.readBack(renderer_, looks, width, height, row, rows);
}

bool FrameCache::readAheadFor(std::span<const Look> looks) const {
  int height = 0;
  const int width = outputSize(renderer_, height);
  return kept_.readBackAll(looks, width, height);
}

bool FrameCache::beginEnteredAhead(Owned<SDL_Texture>& composed, std::span<const Look> still) {
  int height = 0;
  const int width = outputSize(renderer_, height);
  SDL_Texture* kept = kept_.holding(still, width, height);
  if (kept == nullptr) return false;
  // The last one was for a screen that has come (or will not): its memory goes first.
  kept_.dropEntered();
  composed.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                   width, height));
  if (!composed) return false;
  const bool copied = drawInto(renderer_, composed.get(), [&] {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Without blending the copy replaces the new texture's undefined pixels, and it covers the
    // whole texture, so no clear is needed.
    SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, kept, nullptr, nullptr);
  });
  if (!copied) composed.reset();
  return copied;
}

// The looks are the whole picture, those copied by beginEnteredAhead included: 5 still leaves with
// 2 painted over them make 7.
void FrameCache::keepEnteredAhead(Owned<SDL_Texture> composed, std::span<const Look> looks) {
  int height = 0;
  const int width = outputSize(renderer_, height);
  kept_.keepEntered(std::move(composed), looks, width, height);
}

bool FrameCache::enteredAhead(std::span<const Look> looks) {
  int height = 0;
  const int width = outputSize(renderer_, height);
  return kept_.entered(looks, width, height, false) != nullptr;
}

}  // namespace rt::sdl
