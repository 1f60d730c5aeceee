#include "runtime/sdl/round_rect_ring.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace rt::sdl {
namespace {

constexpr int kPerPoint = 3;     // the outer edge, its feather, the inner edge
constexpr int kPerSegment = 12;  // indices: two triangles of band, two of feather

bool isSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

bool RoundRectRing::makeShape(const SDL_FRect& rect, float radius, float width, SDL_Color color) {
  if (rect.w <= 0 || rect.h <= 0 || width <= 0 || color.a == 0) return false;
  width = std::min(width, std::min(rect.w, rect.h) / 2);
  radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2);
  const float inner = std::max(0.0f, radius - width);
  segments_ = std::clamp(static_cast<int>(std::ceil(radius / 3)), 1, 24);
  // Both edges follow the same corner centres, so the ring keeps its width round the bends.
  const float corners[4][3] = {
      {rect.x + rect.w - std::max(radius, width), rect.y + std::max(radius, width), -0.5f},
      {rect.x + rect.w - std::max(radius, width), rect.y + rect.h - std::max(radius, width), 0.0f},
      {rect.x + std::max(radius, width), rect.y + rect.h - std::max(radius, width), 0.5f},
      {rect.x + std::max(radius, width), rect.y + std::max(radius, width), 1.0f},
  };
  const float outerRadius = std::max(radius, width);
  const float innerRadius = radius >= width ? inner : 0;
  vertices_.clear();
  indices_.clear();
  SDL_Color clear = color;
  clear.a = 0;
  for (const auto& corner : corners) {
    for (int i = 0; i <= segments_; ++i) {
      const double angle = (corner[2] + 0.5 * i / segments_) * std::numbers::pi;
      const auto c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
      vertices_.push_back({{corner[0] + outerRadius * c, corner[1] + outerRadius * s}, color, {}});
      vertices_.push_back(
          {{corner[0] + (outerRadius + 1) * c, corner[1] + (outerRadius + 1) * s}, clear, {}});
      vertices_.push_back({{corner[0] + innerRadius * c, corner[1] + innerRadius * s}, color, {}});
    }
  }
  // Segment p joins point p to the next: each corner's arc, then the straight stretch on to the
  // next corner.
  const int points = static_cast<int>(vertices_.size()) / kPerPoint;
  for (int i = 0; i < points; ++i) {
    const int a = kPerPoint * i, b = kPerPoint * ((i + 1) % points);
    for (int index : {a, a + 2, b + 2, a, b + 2, b}) indices_.push_back(index);  // the band
    for (int index : {a, a + 1, b + 1, a, b + 1, b}) indices_.push_back(index);  // the feather
  }
  return true;
}

void RoundRectRing::drawStrip(SDL_Renderer* renderer, const int* indices, int count) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices, count);
}

void RoundRectRing::drawAsTriangles(SDL_Renderer* renderer, const SDL_FRect& rect, float radius,
                                    float width, SDL_Color color) {
  if (!makeShape(rect, radius, width, color)) return;
  drawStrip(renderer, indices_.data(), static_cast<int>(indices_.size()));
}

void RoundRectRing::draw(SDL_Renderer* renderer, const SDL_FRect& rect, float radius, float width,
                         SDL_Color color) {
  if (!makeShape(rect, radius, width, color)) return;
  // A GPU draws the strip for next to nothing; and two triangles SDL would take for a rectangle
  // inside an arc are blended its own way, so such a shape is left to the strip.
  if (!isSoftware(renderer) || arcsHaveRectangles()) {
    drawStrip(renderer, indices_.data(), static_cast<int>(indices_.size()));
    return;
  }
  // In the strip's own order, so a pixel two pieces share is blended as the strip blends it:
  // corner 0, the stretch to corner 1, corner 1, and so on round. A stretch's band is a
  // rectangle SDL fills its own way, so that stays with SDL; its feather is a piece too.
  const int perCorner = segments_ + 1;
  for (int k = 0; k < 4; ++k) {
    const int* arcs = indices_.data() + kPerSegment * k * perCorner;
    const int* stretch = arcs + kPerSegment * segments_;
    drawPiece(renderer, arcs, kPerSegment * segments_, color);
    drawStrip(renderer, stretch, kPerSegment / 2);
    drawPiece(renderer, stretch + kPerSegment / 2, kPerSegment / 2, color);
  }
}

void RoundRectRing::drawPiece(SDL_Renderer* renderer, const int* indices, int count,
                              SDL_Color color) {
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
  for (int i = 0; i < count; ++i) {
    const SDL_FPoint p = vertices_[static_cast<std::size_t>(indices[i])].position;
    minX = std::min(minX, wholePixel(p.x)), maxX = std::max(maxX, wholePixel(p.x));
    minY = std::min(minY, wholePixel(p.y)), maxY = std::max(maxY, wholePixel(p.y));
  }
  const SDL_Rect box{minX, minY, maxX - minX, maxY - minY};
  if (box.w <= 0 || box.h <= 0) return;  // every triangle flat: the strip draws nothing here
  const KeptTextures::Entry* piece = find(renderer, indices, count, box, color);
  if (piece != nullptr && piece->texture) {
    SDL_RenderCopy(renderer, piece->texture.get(), nullptr, &box);
  } else {
    drawStrip(renderer, indices, count);
  }
}

// SDL's software renderer draws two triangles in a row that make an upright rectangle of one
// colour as a filled rectangle. The straight stretches are such rectangles and stay with the
// renderer; an arc where whole-pixel rounding made one is drawn as the strip.
bool RoundRectRing::arcsHaveRectangles() const {
  const int perCorner = segments_ + 1;
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < segments_; ++i) {
      const int* pair = indices_.data() + kPerSegment * (k * perCorner + i);
      for (int half = 0; half < 2; ++half, pair += 6) {
        // Four corners of an upright rectangle share two x and two y values.
        float xs[2], ys[2];
        int nx = 0, ny = 0;
        bool upright = true;
        for (int j : {0, 1, 2, 5}) {
          const SDL_FPoint p = vertices_[static_cast<std::size_t>(pair[j])].position;
          if (std::find(xs, xs + nx, p.x) == xs + nx) {
            upright = upright && nx < 2;
            if (nx < 2) xs[nx++] = p.x;
          }
          if (std::find(ys, ys + ny, p.y) == ys + ny) {
            upright = upright && ny < 2;
            if (ny < 2) ys[ny++] = p.y;
          }
        }
        if (upright) return true;
      }
    }
  }
  return false;
}

// A piece's triangles drawn once into a texture of their own: each written as it is (no
// blending), so the texture holds exactly the pixels each triangle's own blend would have put
// down. That holds only where no two of them share a pixel; a piece where whole-pixel rounding
// makes some overlap is remembered as one to draw as triangles.
const KeptTextures::Entry* RoundRectRing::find(SDL_Renderer* renderer, const int* indices,
                                               int count, const SDL_Rect& box, SDL_Color color) {
  PieceKey hash;
  hash.add(count);
  hash.add(box.w);
  hash.add(box.h);
  hash.add(static_cast<std::int64_t>(colorKey(color)));
  for (int i = 0; i < count; ++i) {
    const SDL_Vertex& v = vertices_[static_cast<std::size_t>(indices[i])];
    hash.add(wholePixel(v.position.x) - box.x);
    hash.add(wholePixel(v.position.y) - box.y);
    hash.add(v.color.a);
  }
  if (const KeptTextures::Entry* kept = pieces_.find(hash.value)) return kept;
  moved_.assign(vertices_.begin(), vertices_.end());
  for (SDL_Vertex& v : moved_) {
    v.position = {static_cast<float>(wholePixel(v.position.x) - box.x),
                  static_cast<float>(wholePixel(v.position.y) - box.y)};
  }
  movedIndices_.assign(indices, indices + count);
  Owned<SDL_Texture> texture = targetTexture(renderer, box.w, box.h);
  if (!texture) return nullptr;
  bool overlapping = false;
  const bool drawn = drawInto(renderer, texture.get(), [&] {
    overlapping = overlaps(renderer, box);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    drawEach(renderer, SDL_BLENDMODE_NONE);
  });
  if (!drawn) return nullptr;
  if (overlapping) texture.reset();
  return &pieces_.add(hash.value, std::move(texture));
}

// Counts the triangles over each pixel of the target (the corner's texture): each adds one.
bool RoundRectRing::overlaps(SDL_Renderer* renderer, const SDL_Rect& box) {
  colors_.clear();
  for (SDL_Vertex& v : moved_) {
    colors_.push_back(v.color);
    v.color = {1, 1, 1, 255};
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  drawEach(renderer, SDL_BLENDMODE_ADD);
  readBack_.resize(static_cast<std::size_t>(box.w) * box.h);
  const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         readBack_.data(), box.w * 4) == 0;
  for (std::size_t i = 0; i < moved_.size(); ++i) moved_[i].color = colors_[i];
  if (!read) return true;
  return std::any_of(readBack_.begin(), readBack_.end(), [](Uint32 p) { return (p & 0xff) > 1; });
}

// One triangle a call: SDL would otherwise take pairs that line up for rectangles.
void RoundRectRing::drawEach(SDL_Renderer* renderer, SDL_BlendMode blend) {
  SDL_SetRenderDrawBlendMode(renderer, blend);
  for (std::size_t i = 0; i + 2 < movedIndices_.size(); i += 3) {
    SDL_RenderGeometry(renderer, nullptr, moved_.data(), static_cast<int>(moved_.size()),
                       &movedIndices_[i], 3);
  }
}

}  // namespace rt::sdl
