// Compositions of the bottom layers of pictures drawn before, kept for when they come back: a
// screen entered again (the results after every question) starts from its backdrop composed
// once, instead of composing it anew in its first frames.
//
// A few are kept, each the size of the window: a new composition that shares only part of a
// kept one's layers replaces it with that shared part, so what stays is what screens redraw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/sdl/look.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class KeptCompositions {
 public:
  // The longest kept composition whose layers are the first ones of `looks` (texture null and
  // count 0 when none is).
  struct Found {
    SDL_Texture* texture = nullptr;
    std::size_t count = 0;
  };
  Found find(std::span<const Look> looks, int width, int height);
  // Whether a composition of exactly `looks` is kept (it counts as no use).
  bool holds(std::span<const Look> looks, int width, int height) const;
  // How many of the first `looks` are worth keeping once composed: the layers a kept
  // composition shares with them, when it shares a few; else those under the first text or
  // the first thing that takes touches (a press changes it), or all of them.
  std::size_t worthKeeping(std::span<const Look> looks) const;
  // Keeps `composed`, which shows `looks` and nothing else, copied into a texture of its own.
  void keep(SDL_Renderer* renderer, SDL_Texture* composed, std::span<const Look> looks, int width,
            int height);
  // Keeps `composed` itself, a width x height target texture showing `looks` and nothing else.
  void adopt(Owned<SDL_Texture> composed, std::span<const Look> looks, int width, int height);
  void clear() { kept_.clear(); }
  std::size_t size() const { return kept_.size(); }
  std::uint64_t found() const { return found_; }  // how many finds found one

 private:
  struct Kept {
    Owned<SDL_Texture> texture;
    std::vector<Look> looks;
    int width = 0, height = 0;
    std::uint64_t used = 0;
  };
  static std::size_t shared(const Kept& kept, std::span<const Look> looks);
  std::vector<Kept>::iterator slotFor(std::span<const Look> looks);

  std::vector<Kept> kept_;
  std::uint64_t clock_ = 0;
  std::uint64_t found_ = 0;
};

}  // namespace rt::sdl
