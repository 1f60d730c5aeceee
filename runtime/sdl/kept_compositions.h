// Compositions of the bottom layers of pictures drawn before, kept for when they come back: a
// screen entered again (the results after every question) starts from its backdrop composed
// once, instead of composing it anew in its first frames.
//
// A few are kept, each the size of the window: a new composition that shares only part of a
// kept one's layers replaces it with that shared part, so what stays is what screens redraw.
// Beside them, one picture composed ahead for a screen still to come, as it shows once entered.
//
// A frame uses a kept composition as it is, sharing it: one it still uses is never drawn over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "runtime/sdl/look.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

using SharedTexture = std::shared_ptr<SDL_Texture>;

class KeptCompositions {
 public:
  // The longest kept composition, the entered picture included, whose layers are the first ones
  // of `looks` (texture null and count 0 when none is).
  struct Found {
    SharedTexture texture;
    std::size_t count = 0;
  };
  Found find(std::span<const Look> looks, int width, int height);
  // The composition of exactly `looks` (the entered picture left out), or null; it counts as no
  // use.
  SDL_Texture* holding(std::span<const Look> looks, int width, int height) const;
  bool holds(std::span<const Look> looks, int width, int height) const {
    return holding(looks, width, height) != nullptr;
  }
  // How many of the first `looks` are worth keeping once composed: the layers a kept
  // composition shares with them, when it shares a few; else those under the first text or
  // the first thing that takes touches (a press changes it), or all of them.
  std::size_t worthKeeping(std::span<const Look> looks) const;
  // Keeps `composed`, which shows `looks` and nothing else, copied into a texture of its own.
  void keep(SDL_Renderer* renderer, SDL_Texture* composed, std::span<const Look> looks, int width,
            int height);
  // Keeps `composed` itself, a width x height target texture showing `looks` and nothing else.
  void adopt(Owned<SDL_Texture> composed, std::span<const Look> looks, int width, int height);

  // The picture a screen still to come shows once entered, `looks` from the bottom up; it
  // replaces the last one.
  void keepEntered(Owned<SDL_Texture> composed, std::span<const Look> looks, int width, int height);
  // The entered picture when it shows exactly `looks`, or null; `use` counts it as found.
  SDL_Texture* entered(std::span<const Look> looks, int width, int height, bool use);
  void dropEntered() { entered_ = {}; }

  // Reads rows [row, row + rows) of the composition of exactly `looks` back, for a fade that
  // will darken them; the row to read next (`height`: all read), or -1 when it is not kept.
  int readBack(SDL_Renderer* renderer, std::span<const Look> looks, int width, int height, int row,
               int rows);
  bool readBackAll(std::span<const Look> looks, int width, int height) const;
  // The pixels read back for exactly `looks` (RGB888, `width` a row), swapped into `pixels`,
  // whose old contents become the buffer read into next; false when they are not all read.
  bool takePixels(std::span<const Look> looks, int width, int height, std::vector<Uint8>& pixels);

  void clear() {
    kept_.clear();
    dropEntered();
    pixelsRead_ = false;
  }
  std::size_t size() const { return kept_.size(); }  // the entered picture left out
  std::uint64_t found() const { return found_; }     // how many finds found one

 private:
  struct Kept {
    SharedTexture texture;
    std::vector<Look> looks;
    int width = 0, height = 0;
    std::uint64_t used = 0;
  };
  static std::size_t shared(const Kept& kept, std::span<const Look> looks);
  static bool shows(const Kept& kept, std::span<const Look> looks, int width, int height) {
    return kept.texture && kept.width == width && kept.height == height &&
           kept.looks.size() == looks.size() && shared(kept, looks) == looks.size();
  }
  std::vector<Kept>::iterator slotFor(std::span<const Look> looks);

  std::vector<Kept> kept_;
  Kept entered_;
  std::vector<Uint8> pixels_;
  std::vector<Look> pixelLooks_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool pixelsRead_ = false;
  std::uint64_t clock_ = 0;
  std::uint64_t found_ = 0;
};

}  // namespace rt::sdl
