// Small textures drawn once and kept by a key of what they show, for pieces of shapes that the
// software renderer would otherwise fill triangle by triangle every frame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

// NOTE: the software renderer truncates every vertex to a whole pixel before it fills a
// triangle; working in those whole pixels is what makes a kept piece match its triangles.
inline int wholePixel(float v) {
  return static_cast<int>(v);
}

// The key of a piece: what it shows, hashed value by value.
struct PieceKey {
  std::uint64_t value = 1469598103934665603ull;
  void add(std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      value = (value ^ (static_cast<std::uint64_t>(v) >> (8 * i) & 0xff)) * 1099511628211ull;
    }
  }
};

inline std::uint64_t colorKey(SDL_Color c) {
  return static_cast<std::uint64_t>(c.r) << 24 | c.g << 16 | c.b << 8 | c.a;
}

class KeptTextures {
 public:
  struct Entry {
    std::uint64_t key;
    Owned<SDL_Texture> texture;  // null for a piece remembered as one to draw the slow way
    std::uint64_t lastUsed;
  };

  explicit KeptTextures(std::size_t capacity) : capacity_(capacity) {}

  Entry* find(std::uint64_t key) {
    for (Entry& entry : entries_) {
      if (entry.key == key) {
        entry.lastUsed = ++uses_;
        return &entry;
      }
    }
    return nullptr;
  }

  // The longest unused is dropped once the cache is full. The entry lives until the next add.
  const Entry& add(std::uint64_t key, Owned<SDL_Texture> texture) {
    if (entries_.size() >= capacity_) {
      entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                      [](auto& a, auto& b) { return a.lastUsed < b.lastUsed; }));
    }
    entries_.push_back({key, std::move(texture), ++uses_});
    return entries_.back();
  }

  void clear() { entries_.clear(); }  // the renderer lost its textures

 private:
  std::size_t capacity_;
  std::vector<Entry> entries_;
  std::uint64_t uses_ = 0;
};

// A texture of w x h pixels the renderer can draw into, blended where it is copied.
inline Owned<SDL_Texture> targetTexture(SDL_Renderer* renderer, int w, int h) {
  Owned<SDL_Texture> texture{
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)};
  if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return texture;
}

// Runs `paint` with `texture` as the renderer's target, then puts the renderer's own target and
// clip back; false when the texture cannot be drawn into.
template <class Paint>
bool drawInto(SDL_Renderer* renderer, SDL_Texture* texture, Paint&& paint) {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_Rect clip;
  const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
  SDL_RenderGetClipRect(renderer, &clip);
  if (SDL_SetRenderTarget(renderer, texture) != 0) return false;
  paint();
  SDL_SetRenderTarget(renderer, previous);
  SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  return true;
}

}  // namespace rt::sdl
