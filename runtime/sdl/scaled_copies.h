// Images drawn at the same size frame after frame are scaled once into a texture of that size,
// so each later frame is a plain copy: software scaling costs several milliseconds per
// full-screen layer, a copy a fraction of that.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class ScaledCopies {
 public:
  explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}

  // A texture of exactly width x height pixels showing `source`, or null while drawing the
  // source itself is the better deal: the first time a size is seen, so a frame drawn once,
  // the first one included, pays nothing extra; unless `again`, when it is known to be drawn
  // again (a screen's still layers, drawn on its every visit). Null too where the copy would
  // not draw the very pixels the source drawn scaled does, with the blend, tint and alpha the
  // source has as it is asked for.
  SDL_Texture* get(SDL_Texture* source, int sourceWidth, int sourceHeight, int width, int height,
                   bool again = false);
  bool holds(SDL_Texture* source, int width, int height) const;
  void forget(SDL_Texture* source);             // it is let go: its copies too
  std::uint64_t made() const { return made_; }  // copies scaled so far
  void endFrame();
  void clear();

 private:
  struct Copy {
    SDL_Texture* source;
    int width, height;
    Owned<SDL_Texture> texture;
    std::uint64_t lastUsed;
  };
  SDL_Texture* make(SDL_Texture* source, int sourceWidth, int sourceHeight, int width, int height);
  Copy* find(SDL_Texture* source, int width, int height);
  void makeRoomFor(SDL_Texture* source);  // one source keeps at most a couple of sizes
  SDL_Texture* keep(SDL_Texture* source, int width, int height, Owned<SDL_Texture> copy);

  SDL_Renderer* renderer_;
  std::vector<Copy> copies_;
  std::unordered_map<SDL_Texture*, std::pair<int, int>> lastSize_;  // drawn directly last
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 1;
  std::uint64_t made_ = 0;
};

}  // namespace rt::sdl
