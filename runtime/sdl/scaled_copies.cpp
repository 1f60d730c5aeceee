/*
 * Keeps scaled copies of source textures, keyed by source pointer and exact size, so a repeated
 * draw at one size need not scale again. A request first looks for a kept copy, then checks
 * whether the source's previous uncopied request had the same size, and only then renders a new
 * copy into a target texture. Copies stay owned here, so a returned pointer lasts only until that
 * copy is evicted, forgotten or cleared. Every addition and removal must adjust the shared byte
 * total, which the trimming at the end of a frame relies on.
 */
#include "runtime/sdl/scaled_copies.h"

#include <algorithm>

#include "runtime/sdl/budgets.h"

namespace rt::sdl {
namespace {

constexpr int kCopiesPerSource = budget::kCopiesPerPicture;

// The window's size in bytes, times `windows`.
double windowBytes(SDL_Renderer* renderer, double windows) {
  // Four bytes a pixel: a 1920 x 1080 output with `windows` at 1 gives 8,294,400. The output size
  // is read on each call, so limits follow a resized window.
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  return windows * width * height * 4;
}

// NOTE: SDL blends a picture it scales up (nearest) with its general blitter, but an unscaled
// copy that nothing tints or fades with a faster one that rounds differently: a copy would move
// the partly transparent rims of a picture drawn enlarged by a level or two (a pressed button).
bool roundsApartWhenCopied(SDL_Texture* source, int sourceWidth, int sourceHeight, int width,
                           int height) {
  // Compares areas, not sides: 100 x 40 drawn at 104 x 42 is 4368 against 4000 and counts as
  // enlarged, while 200 x 50 drawn at 100 x 100 does not.
  if (static_cast<double>(width) * height <= static_cast<double>(sourceWidth) * sourceHeight) {
    return false;  // scaled down: SDL too scales first and then blends the unscaled result
  }
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetTextureBlendMode(source, &blend);
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  return blend == SDL_BLENDMODE_BLEND && r == 255 && g == 255 && b == 255 && a == 255;
}

}  // namespace

SDL_Texture* ScaledCopies::get(SDL_Texture* source, int sourceWidth, int sourceHeight, int width,
                               int height, bool again) {
  if (width <= 0 || height <= 0 || (width == sourceWidth && height == sourceHeight) ||
      roundsApartWhenCopied(source, sourceWidth, sourceHeight, width, height)) {
    return nullptr;
  }
  if (Copy* copy = find(source, width, height)) {
    copy->lastUsed = frame_;
    return copy->texture.get();
  }
  // One size is remembered per source, and calls are counted rather than frames. A source whose
  // size changes with each request keeps overwriting it and gets no copy unless `again` is set.
  auto [seen, fresh] = lastSize_.try_emplace(source, width, height);
  if (!again && (fresh || seen->second != std::pair{width, height})) {
    seen->second = {width, height};
    return nullptr;
  }
  return make(source, sourceWidth, sourceHeight, width, height);
}

SDL_Texture* ScaledCopies::make(SDL_Texture* source, int sourceWidth, int sourceHeight, int width,
                                int height) {
  if (4.0 * width * height > windowBytes(renderer_, budget::kLargestCopyWindows)) return nullptr;

  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr);
  SDL_GetTextureBlendMode(source, &blend);
  Owned<SDL_Texture> copy{
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height)};
  if (!copy) return nullptr;

  // The target and clip are read before the switch, because the clip set afterwards applies to
  // whichever target is then current.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  SDL_RenderGetClipRect(renderer_, &clip);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);

  SDL_SetRenderTarget(renderer_, copy.get());
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Neutral tint, full alpha and no blending store the source's own pixels; otherwise its tint or
  // fade would be baked into the copy.
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  const bool magnified =
      static_cast<double>(width) * height > static_cast<double>(sourceWidth) * sourceHeight;
  SDL_SetTextureScaleMode(source, magnified ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, source, nullptr, nullptr);

  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  SDL_SetTextureColorMod(source, r, g, b);
  SDL_SetTextureAlphaMod(source, a);
  SDL_SetTextureBlendMode(source, blend);
  ++made_;
  // The source's blend mode must be restored before this call, since keep() reads it to set the
  // copy's.
  return keep(source, width, height, std::move(copy));
}

ScaledCopies::Copy* ScaledCopies::find(SDL_Texture* source, int width, int height) {
  for (Copy& copy : copies_) {
    if (copy.source == source && copy.width == width && copy.height == height) return &copy;
  }
  return nullptr;
}

bool ScaledCopies::holds(SDL_Texture* source, int width, int height) const {
  return std::any_of(copies_.begin(), copies_.end(), [&](const Copy& copy) {
    return copy.source == source && copy.width == width && copy.height == height;
  });
}

void ScaledCopies::makeRoomFor(SDL_Texture* source) {
  const auto ofSource = std::count_if(copies_.begin(), copies_.end(),
                                      [&](const Copy& c) { return c.source == source; });
  if (ofSource < kCopiesPerSource) return;
  // The limit being reached means at least one copy matches, given a limit above zero, so `oldest`
  // is valid when erased.
  auto oldest = copies_.end();  // the oldest goes first
  for (auto it = copies_.begin(); it != copies_.end(); ++it) {
    if (it->source == source && (oldest == copies_.end() || it->lastUsed < oldest->lastUsed)) {
      oldest = it;
    }
  }
  bytes_ -= static_cast<std::size_t>(oldest->width) * oldest->height * 4;
  copies_.erase(oldest);
}

SDL_Texture* ScaledCopies::keep(SDL_Texture* source, int width, int height,
                                Owned<SDL_Texture> copy) {
  makeRoomFor(source);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &blend);
  SDL_SetTextureBlendMode(copy.get(), blend);
  bytes_ += static_cast<std::size_t>(width) * height * 4;
  copies_.push_back({source, width, height, std::move(copy), frame_});
  return copies_.back().texture.get();
}

void ScaledCopies::endFrame() {
  // Only as many as bring the rest within the budget, the longest unused first: a copy under a
  // composition is not drawn while it stands, yet drawn again when the composition is made anew.
  const double most = windowBytes(renderer_, budget::kScaledCopyWindows);
  if (static_cast<double>(bytes_) > most) {
    std::sort(copies_.begin(), copies_.end(),
              [](const Copy& a, const Copy& b) { return a.lastUsed < b.lastUsed; });
    std::size_t gone = 0;
    // Sorting puts the stalest copies first, so the loop can stop at the first one used this
    // frame. Those stay even if the total remains over budget.
    while (gone < copies_.size() && static_cast<double>(bytes_) > most &&
           copies_[gone].lastUsed < frame_) {
      bytes_ -= static_cast<std::size_t>(copies_[gone].width) * copies_[gone].height * 4;
      ++gone;
    }
    copies_.erase(copies_.begin(), copies_.begin() + static_cast<std::ptrdiff_t>(gone));
  }
  ++frame_;
}

void ScaledCopies::forget(SDL_Texture* source) {
  // Copies are matched by address, so a later texture allocated at the same address would
  // otherwise be given this one's pictures.
  std::erase_if(copies_, [&](const Copy& c) {
    if (c.source != source) return false;
    bytes_ -= static_cast<std::size_t>(c.width) * c.height * 4;
    return true;
  });
  lastSize_.erase(source);
}

void ScaledCopies::clear() {
  copies_.clear();
  lastSize_.clear();
  bytes_ = 0;
}

}  // namespace rt::sdl
