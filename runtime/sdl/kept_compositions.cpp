/*
 * Matches a picture's layers, from the bottom up, against textures composed earlier and hands back
 * the longest one whose layers begin the list. keep and adopt store into slots picked by slotFor,
 * while the single entered picture sits outside those slots and their limit. One clock stamps
 * stores and finds, which tells slotFor what has gone unused longest. find shares its texture, so
 * one replaced here lives on until its last holder lets go. Read-back is a sequence of its own:
 * bands from row 0 down, then takePixels.
 */
#include "runtime/sdl/kept_compositions.h"

#include <algorithm>

#include "runtime/sdl/budgets.h"

namespace rt::sdl {
namespace {

constexpr std::size_t kKept = budget::kKeptCompositions;
constexpr std::size_t kFewest = 2;  // fewer layers are drawn as quickly as copied

}  // namespace

// Counts from the bottom and stops at the first difference: layers A B C against A X C share 1,
// since C lies over something else.
std::size_t KeptCompositions::shared(const Kept& kept, std::span<const Look> looks) {
  const std::size_t both = std::min(kept.looks.size(), looks.size());
  std::size_t same = 0;
  while (same < both && alike(kept.looks[same], looks[same])) ++same;
  return same;
}

KeptCompositions::Found KeptCompositions::find(std::span<const Look> looks, int width, int height) {
  Kept* best = nullptr;
  const auto consider = [&](Kept& kept) {
    // A composition with more layers than asked for shows something that should not be there, so
    // only whole prefixes qualify.
    if (!kept.texture || kept.width != width || kept.height != height ||
        kept.looks.size() > looks.size() || kept.looks.empty()) {
      return;
    }
    // On equal length the earlier candidate stays, so the entered picture, considered last, wins
    // only when it is strictly longer.
    if (best != nullptr && kept.looks.size() <= best->looks.size()) return;
    if (shared(kept, looks) == kept.looks.size()) best = &kept;
  };
  for (Kept& kept : kept_) consider(kept);
  consider(entered_);
  if (best == nullptr) return {};
  best->used = ++clock_;
  ++found_;
  // The entered picture holds a kept composition's layers: that one is in use as well, and is
  // what a change to the entered layers goes back to.
  if (best == &entered_) {
    for (Kept& kept : kept_) {
      // The size test comes first because first() must not be asked for more layers than the span
      // has.
      if (kept.looks.size() <= looks.size() &&
          shows(kept, looks.first(kept.looks.size()), width, height)) {
        kept.used = clock_;
      }
    }
  }
  return {best->texture, best->looks.size()};
}

SDL_Texture* KeptCompositions::holding(std::span<const Look> looks, int width, int height) const {
  const auto it = std::find_if(kept_.begin(), kept_.end(),
                               [&](const Kept& kept) { return shows(kept, looks, width, height); });
  return it != kept_.end() ? it->texture.get() : nullptr;
}

std::size_t KeptCompositions::worthKeeping(std::span<const Look> looks) const {
  std::size_t most = 0;
  for (const Kept& kept : kept_) most = std::max(most, shared(kept, looks));
  // With A B C D kept and A B X Y asked about, this gives 2, the part both pictures can start
  // from.
  if (most >= kFewest) return most;
  // Texts are what a visit says anew (a score, a question), and a button changes as it is
  // pressed: the pictures beneath them recur.
  const auto text = std::find_if(looks.begin(), looks.end(), [](const Look& look) {
    return look.kind == Node::Kind::Text || look.node->takesTouches();
  });
  const auto under = static_cast<std::size_t>(text - looks.begin());
  // Layers image, image, image, text give 3; with the text second, one layer is left under it, too
  // few, so the whole list counts.
  return under >= kFewest ? under : looks.size();
}

void KeptCompositions::keep(SDL_Renderer* renderer, SDL_Texture* composed,
                            std::span<const Look> looks, int width, int height) {
  if (looks.size() < kFewest) return;
  const auto slot = slotFor(looks);
  // A frame may still be showing the one it replaces.
  if (!slot->texture || slot->texture.use_count() > 1 || slot->width != width ||
      slot->height != height) {
    slot->texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_TARGET, width, height),
                        SdlDeleter{});
    slot->width = width, slot->height = height;
  }
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  SDL_Rect clip;
  const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
  SDL_RenderGetClipRect(renderer, &clip);
  if (!slot->texture || SDL_SetRenderTarget(renderer, slot->texture.get()) != 0) {
    // The slot may be a new, empty one or hold a texture of unknown content, so it goes entirely.
    kept_.erase(slot);
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    return;
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  // Copied as it is, without blending into whatever the reused texture showed before. The mode
  // stays set on `composed` afterwards.
  SDL_SetTextureBlendMode(composed, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer, composed, nullptr, nullptr);
  SDL_SetRenderTarget(renderer, target);
  // After the target, since SDL sets the clip for the current one; null turns clipping off where
  // it was off before.
  SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  slot->looks.assign(looks.begin(), looks.end());
  slot->used = ++clock_;
}

void KeptCompositions::adopt(Owned<SDL_Texture> composed, std::span<const Look> looks, int width,
                             int height) {
  if (looks.size() < kFewest || !composed) return;
  const auto slot = slotFor(looks);
  // No use count to check here: nothing is drawn into the old texture, only this reference to it
  // is dropped.
  slot->texture = std::move(composed);
  slot->width = width, slot->height = height;
  slot->looks.assign(looks.begin(), looks.end());
  slot->used = ++clock_;
}

void KeptCompositions::keepEntered(Owned<SDL_Texture> composed, std::span<const Look> looks,
                                   int width, int height) {
  // A refused picture leaves the previous entered one in place.
  if (looks.size() < kFewest || !composed) return;
  entered_.texture = std::move(composed);
  entered_.width = width, entered_.height = height;
  entered_.looks.assign(looks.begin(), looks.end());
  entered_.used = ++clock_;
}

SDL_Texture* KeptCompositions::entered(std::span<const Look> looks, int width, int height,
                                       bool use) {
  if (!shows(entered_, looks, width, height)) return nullptr;
  if (use) ++found_;
  return entered_.texture.get();
}

int KeptCompositions::readBack(SDL_Renderer* renderer, std::span<const Look> looks, int width,
                               int height, int row, int rows) {
  SDL_Texture* kept = holding(looks, width, height);
  if (kept == nullptr || row < 0 || row >= height || rows <= 0) return -1;
  const std::size_t pitch = static_cast<std::size_t>(width) * 4;
  // Row 0 starts over, sizing the buffer and noting whose pixels it holds; later calls pass the
  // row last returned. At height 1080 with 256 rows a call, they return 256, 512, 768, 1024 and
  // 1080, the last band being 56 rows.
  if (row == 0) {
    pixelsRead_ = false;
    pixelLooks_.assign(looks.begin(), looks.end());
    pixelWidth_ = width, pixelHeight_ = height;
    pixels_.resize(pitch * static_cast<std::size_t>(height));
  } else if (pixelsRead_ || pixelWidth_ != width || pixelHeight_ != height ||
             pixelLooks_.size() != looks.size() || !beginsWith(looks, pixelLooks_)) {
    return -1;  // begun for another
  }
  const SDL_Rect band{0, row, width, std::min(rows, height - row)};
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  SDL_Rect clip;
  const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
  SDL_RenderGetClipRect(renderer, &clip);
  const bool read = SDL_SetRenderTarget(renderer, kept) == 0 &&
                    SDL_RenderReadPixels(renderer, &band, SDL_PIXELFORMAT_RGB888,
                                         pixels_.data() + pitch * static_cast<std::size_t>(row),
                                         static_cast<int>(pitch)) == 0;
  SDL_SetRenderTarget(renderer, target);
  SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  if (!read) return -1;
  pixelsRead_ = band.y + band.h == height;
  return band.y + band.h;
}

bool KeptCompositions::readBackAll(std::span<const Look> looks, int width, int height) const {
  return pixelsRead_ && pixelWidth_ == width && pixelHeight_ == height &&
         pixelLooks_.size() == looks.size() && beginsWith(looks, pixelLooks_);
}

bool KeptCompositions::takePixels(std::span<const Look> looks, int width, int height,
                                  std::vector<Uint8>& pixels) {
  if (!readBackAll(looks, width, height)) return false;
  // The buffer now has the caller's old size, so the next read has to begin at row 0, which
  // resizes it.
  pixels.swap(pixels_);
  pixelsRead_ = false;
  ++found_;
  return true;
}

// The one that shares layers with `looks` gives way (it keeps too much); else a free one, else
// the one unused longest.
std::vector<KeptCompositions::Kept>::iterator KeptCompositions::slotFor(
    std::span<const Look> looks) {
  auto slot = std::find_if(kept_.begin(), kept_.end(),
                           [&](const Kept& k) { return shared(k, looks) >= kFewest; });
  // The new slot is empty: the caller fills it or erases it.
  if (slot == kept_.end() && kept_.size() < kKept) return kept_.emplace(kept_.end());
  if (slot == kept_.end()) {
    slot = std::min_element(kept_.begin(), kept_.end(),
                            [](const Kept& a, const Kept& b) { return a.used < b.used; });
  }
  return slot;
}

}  // namespace rt::sdl
