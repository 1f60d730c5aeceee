// Filled rounded rectangles in device pixels, with a one-pixel feathered rim.
//
// The shape is a fan of triangles with a feathered strip around it, but the software renderer
// fills and blends a temporary surface the size of each triangle's bounding box, many times the
// panel's area. So only the four corners are drawn as triangles, once, into small textures
// kept per look; the body and the straight rims are plain rectangles. Every pixel comes out as
// the triangles would have drawn it: the same whole-pixel corners and the same blending.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/sdl/kept_textures.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class RoundRectFill {
 public:
  explicit RoundRectFill(SDL_Renderer* renderer);

  // Corners of `radius` pixels, at most half the shorter side; 0 gives a plain rectangle.
  void draw(const SDL_FRect& rect, float radius, SDL_Color color);
  // The same picture as the triangles themselves: the slow way, kept for shapes the fast one
  // does not take and to check it against.
  void drawAsTriangles(const SDL_FRect& rect, float radius, SDL_Color color);
  void clear() {  // the renderer lost its textures
    corners_.clear();
    tiles_.clear();
  }

 private:
  void makeShape(const SDL_FRect& rect, float radius, SDL_Color color);
  void drawShape(const std::vector<SDL_Vertex>& fan, const std::vector<SDL_Vertex>& feather,
                 SDL_BlendMode fill, SDL_BlendMode rim);
  void drawEach(const std::vector<SDL_Vertex>& points, const std::vector<int>& all,
                SDL_BlendMode blend);
  bool fanHasRectangles() const;
  // The shape in whole pixels, where drawn in pieces.
  struct Pieces {
    int top = 0, right = 0, bottom = 0, left = 0;  // the straight edges
    int minX = 0, maxX = 0, minY = 0, maxY = 0;    // the corners' boxes' outer sides
    int leftEnd = 0, rightStart = 0, topEnd = 0, bottomStart = 0;  // and inner ones
  };
  SDL_Point rimPoint(int k, int i, bool outer) const;
  bool straightEdges(Pieces& pieces) const;
  void measureCorners(Pieces& pieces) const;
  void drawPieces(const Pieces& p, SDL_Color color);
  void fillRect(const SDL_Rect& rect, SDL_Color color);
  const KeptTextures::Entry* corner(const SDL_Rect& box, SDL_Color color);
  bool overlaps(const SDL_Rect& box);
  void drawClipped(const SDL_Rect& box, SDL_Color color);
  SDL_Texture* tile(SDL_Color color);

  SDL_Renderer* renderer_;
  bool software_;     // a GPU fills the fan itself for next to nothing
  int segments_ = 0;  // per corner
  // The fan and the rim strip; kept between draws, so a still frame allocates nothing.
  std::vector<SDL_Vertex> vertices_;
  std::vector<SDL_Vertex> feather_;
  std::vector<int> fanIndices_, featherIndices_;
  std::vector<int> someFan_, someFeather_;  // the triangles that reach into one corner's box
  std::vector<Uint32> readBack_;
  std::vector<SDL_Vertex> movedFan_, movedFeather_;  // the same, placed in a corner's texture
  KeptTextures corners_;
  KeptTextures tiles_;  // blocks of one colour, for blending rectangles as triangles do
};

}  // namespace rt::sdl
