// Filled rounded rectangles as one triangle fan, in device pixels.
#pragma once

#include <vector>

#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class RoundRectFill {
 public:
  // Corners of `radius` pixels, at most half the shorter side; 0 gives a plain rectangle.
  void draw(SDL_Renderer* renderer, const SDL_FRect& rect, float radius, SDL_Color color);

 private:
  void drawFeather(SDL_Renderer* renderer, const SDL_FRect& rect, float radius, int segments,
                   SDL_Color color);

  std::vector<SDL_Vertex> vertices_;  // kept between draws: a still frame allocates nothing
  std::vector<SDL_Vertex> feather_;
  std::vector<int> indices_;
};

}  // namespace rt::sdl
