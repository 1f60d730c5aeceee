// The border of a rounded rectangle: a ring of `width` pixels along its inside edge, so a
// translucent fill inside it is never drawn over the border's colour.
//
// The ring is a strip of triangles, but the software renderer fills and blends a temporary
// surface for each of them. So each corner's triangles, and each straight stretch's feathered
// rim, are drawn once into a small texture kept per look; only the stretches' bands are left to
// the renderer, which takes them for plain rectangles. Every pixel comes out as the whole strip
// would have drawn it.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/sdl/kept_textures.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class RoundRectRing {
 public:
  void draw(SDL_Renderer* renderer, const SDL_FRect& rect, float radius, float width,
            SDL_Color color);
  // The same picture as one strip: the slow way, kept for shapes the fast one does not take and
  // to check it against.
  void drawAsTriangles(SDL_Renderer* renderer, const SDL_FRect& rect, float radius, float width,
                       SDL_Color color);
  void clear() { pieces_.clear(); }  // the renderer lost its textures

 private:
  bool makeShape(const SDL_FRect& rect, float radius, float width, SDL_Color color);
  void drawStrip(SDL_Renderer* renderer, const int* indices, int count);
  bool arcsHaveRectangles() const;
  void drawPiece(SDL_Renderer* renderer, const int* indices, int count, SDL_Color color);
  const KeptTextures::Entry* find(SDL_Renderer* renderer, const int* indices, int count,
                                  const SDL_Rect& box, SDL_Color color);
  bool overlaps(SDL_Renderer* renderer, const SDL_Rect& box);
  void drawEach(SDL_Renderer* renderer, SDL_BlendMode blend);

  int segments_ = 0;                  // per corner
  std::vector<SDL_Vertex> vertices_;  // kept between draws: a still frame allocates nothing
  std::vector<int> indices_;
  std::vector<SDL_Vertex> moved_;  // placed in one piece's texture
  std::vector<int> movedIndices_;
  std::vector<SDL_Color> colors_;
  std::vector<Uint32> readBack_;
  KeptTextures pieces_{64};  // eight a ring
};

}  // namespace rt::sdl
