// The border of a rounded rectangle: a ring of `width` pixels along its inside edge, as one
// triangle strip, so a translucent fill inside it is never drawn over the border's colour.
#pragma once

#include <vector>

#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class RoundRectRing {
 public:
  void draw(SDL_Renderer* renderer, const SDL_FRect& rect, float radius, float width,
            SDL_Color color);

 private:
  std::vector<SDL_Vertex> vertices_;  // kept between draws: a still frame allocates nothing
  std::vector<int> indices_;
};

}  // namespace rt::sdl
