#include "runtime/sdl/round_rect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace rt::sdl {
namespace {

constexpr std::size_t kMaxCorners = 32;
constexpr std::size_t kMaxTiles = 8;
constexpr int kTile = 256;

}  // namespace

RoundRectFill::RoundRectFill(SDL_Renderer* renderer)
    : renderer_(renderer), corners_(kMaxCorners), tiles_(kMaxTiles) {
  SDL_RendererInfo info;
  software_ =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void RoundRectFill::makeShape(const SDL_FRect& rect, float radius, SDL_Color color) {
  // Enough segments per quarter circle that the facets stay under a pixel or so.
  segments_ = std::clamp(static_cast<int>(std::ceil(radius / 3)), 2, 24);
  const float corners[4][3] = {
      {rect.x + rect.w - radius, rect.y + radius, -0.5f},          // top right: -90..0 deg
      {rect.x + rect.w - radius, rect.y + rect.h - radius, 0.0f},  // bottom right: 0..90
      {rect.x + radius, rect.y + rect.h - radius, 0.5f},           // bottom left: 90..180
      {rect.x + radius, rect.y + radius, 1.0f},                    // top left: 180..270
  };
  vertices_.clear();
  fanIndices_.clear();
  const SDL_Vertex centre{{rect.x + rect.w / 2, rect.y + rect.h / 2}, color, {0, 0}};
  vertices_.push_back(centre);
  for (const auto& corner : corners) {
    for (int i = 0; i <= segments_; ++i) {
      const double angle = (corner[2] + 0.5 * i / segments_) * std::numbers::pi;
      vertices_.push_back({{corner[0] + radius * static_cast<float>(std::cos(angle)),
                            corner[1] + radius * static_cast<float>(std::sin(angle))},
                           color,
                           {0, 0}});
    }
  }
  const int rim = static_cast<int>(vertices_.size()) - 1;
  for (int i = 0; i < rim; ++i) {
    fanIndices_.push_back(0);
    fanIndices_.push_back(1 + i);
    fanIndices_.push_back(1 + (i + 1) % rim);
  }

  // A pixel-wide rim that fades from the fill's colour to nothing, so curves do not stair-step.
  constexpr float kFeather = 1.0f;
  SDL_Color clear = color;
  clear.a = 0;
  feather_.clear();
  featherIndices_.clear();
  for (int i = 0; i < rim; ++i) {
    const SDL_FPoint inner = vertices_[1 + i].position;
    // Each rim point lies on a corner's arc: push it out along that arc's radius.
    const int corner = i / (segments_ + 1);
    const float cx = corner == 0 || corner == 1 ? rect.x + rect.w - radius : rect.x + radius;
    const float cy = corner == 1 || corner == 2 ? rect.y + rect.h - radius : rect.y + radius;
    const float dx = inner.x - cx, dy = inner.y - cy;
    const float length = std::max(std::hypot(dx, dy), 0.001f);
    feather_.push_back({inner, color, {0, 0}});
    feather_.push_back(
        {{inner.x + dx / length * kFeather, inner.y + dy / length * kFeather}, clear, {0, 0}});
  }
  for (int i = 0; i < rim; ++i) {
    const int a = 2 * i, b = 2 * ((i + 1) % rim);
    for (int index : {a, a + 1, b + 1, a, b + 1, b}) featherIndices_.push_back(index);
  }
}

void RoundRectFill::drawShape(const std::vector<SDL_Vertex>& fan,
                              const std::vector<SDL_Vertex>& feather, SDL_BlendMode fill,
                              SDL_BlendMode rim) {
  SDL_SetRenderDrawBlendMode(renderer_, fill);
  SDL_RenderGeometry(renderer_, nullptr, fan.data(), static_cast<int>(fan.size()),
                     fanIndices_.data(), static_cast<int>(fanIndices_.size()));
  SDL_SetRenderDrawBlendMode(renderer_, rim);
  SDL_RenderGeometry(renderer_, nullptr, feather.data(), static_cast<int>(feather.size()),
                     featherIndices_.data(), static_cast<int>(featherIndices_.size()));
}

// One triangle a call, in whole pixels: SDL would otherwise take pairs that line up for
// rectangles, which the same triangles between pixels never were.
void RoundRectFill::drawEach(const std::vector<SDL_Vertex>& points, const std::vector<int>& all,
                             SDL_BlendMode blend) {
  SDL_SetRenderDrawBlendMode(renderer_, blend);
  for (std::size_t i = 0; i + 2 < all.size(); i += 3) {
    SDL_RenderGeometry(renderer_, nullptr, points.data(), static_cast<int>(points.size()), &all[i],
                       3);
  }
}

void RoundRectFill::drawAsTriangles(const SDL_FRect& rect, float radius, SDL_Color color) {
  if (rect.w <= 0 || rect.h <= 0) return;
  radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2);
  if (radius < 0.5f) {
    draw(rect, radius, color);
    return;
  }
  makeShape(rect, radius, color);
  drawShape(vertices_, feather_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
            SDL_BLENDMODE_BLEND);
}

void RoundRectFill::draw(const SDL_FRect& rect, float radius, SDL_Color color) {
  if (rect.w <= 0 || rect.h <= 0) return;
  radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2);
  if (radius < 0.5f) {
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &rect);
    return;
  }
  makeShape(rect, radius, color);
  Pieces pieces;
  if (!software_ || !straightEdges(pieces) || fanHasRectangles()) {
    drawShape(vertices_, feather_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
              SDL_BLENDMODE_BLEND);
    return;
  }
  measureCorners(pieces);
  drawPieces(pieces, color);
}

// Rim points in whole pixels: point i of corner k (0 top right, 1 bottom right, 2 bottom left,
// 3 top left), each running clockwise; on the fan's edge, or a feather's width out.
SDL_Point RoundRectFill::rimPoint(int k, int i, bool outer) const {
  const int at = 2 * (k * (segments_ + 1) + i) + (outer ? 1 : 0);
  const SDL_FPoint p = feather_[static_cast<std::size_t>(at)].position;
  return SDL_Point{wholePixel(p.x), wholePixel(p.y)};
}

// The shape's straight edges; true where they lie along whole rows and columns, their rims one
// pixel out.
bool RoundRectFill::straightEdges(Pieces& pieces) const {
  auto inner = [&](int k, int i) { return rimPoint(k, i, false); };
  auto outer = [&](int k, int i) { return rimPoint(k, i, true); };
  const int last = segments_;
  const int top = inner(3, last).y, right = inner(0, last).x;
  const int bottom = inner(1, last).y, left = inner(2, last).x;
  pieces.top = top, pieces.right = right, pieces.bottom = bottom, pieces.left = left;
  return inner(0, 0).y == top && outer(3, last).y == top - 1 && outer(0, 0).y == top - 1 &&
         inner(1, 0).x == right && outer(0, last).x == right + 1 && outer(1, 0).x == right + 1 &&
         inner(2, 0).y == bottom && outer(1, last).y == bottom + 1 && outer(2, 0).y == bottom + 1 &&
         inner(3, 0).x == left && outer(2, last).x == left - 1 && outer(3, 0).x == left - 1;
}

// The corners' boxes reach past every rim point of theirs; between them the edges are straight.
void RoundRectFill::measureCorners(Pieces& pieces) const {
  Pieces& p = pieces;
  p.minX = INT_MAX, p.maxX = INT_MIN, p.minY = INT_MAX, p.maxY = INT_MIN;
  p.leftEnd = INT_MIN, p.rightStart = INT_MAX, p.topEnd = INT_MIN, p.bottomStart = INT_MAX;
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= segments_; ++i) {
      for (const SDL_Point at : {rimPoint(k, i, false), rimPoint(k, i, true)}) {
        p.minX = std::min(p.minX, at.x), p.maxX = std::max(p.maxX, at.x);
        p.minY = std::min(p.minY, at.y), p.maxY = std::max(p.maxY, at.y);
        if (k >= 2) p.leftEnd = std::max(p.leftEnd, at.x);
        if (k <= 1) p.rightStart = std::min(p.rightStart, at.x);
        if (k == 0 || k == 3) p.topEnd = std::max(p.topEnd, at.y);
        if (k == 1 || k == 2) p.bottomStart = std::min(p.bottomStart, at.y);
      }
    }
  }
  if (p.leftEnd > p.rightStart) p.leftEnd = p.rightStart = (p.leftEnd + p.rightStart) / 2;
  if (p.topEnd > p.bottomStart) p.topEnd = p.bottomStart = (p.topEnd + p.bottomStart) / 2;
}

// The body: three rectangles; the rims: one-pixel strips at half the fill's alpha, as the
// feather's gradient has it halfway out; the corners from their kept textures.
void RoundRectFill::drawPieces(const Pieces& p, SDL_Color color) {
  const int middle = p.rightStart - p.leftEnd, side = p.bottomStart - p.topEnd;
  fillRect({p.leftEnd, p.top, middle, p.bottom - p.top}, color);
  fillRect({p.left, p.topEnd, p.leftEnd - p.left, side}, color);
  fillRect({p.rightStart, p.topEnd, p.right - p.rightStart, side}, color);
  SDL_Color rim = color;
  rim.a = static_cast<Uint8>(color.a / 2);
  fillRect({p.leftEnd, p.top - 1, middle, 1}, rim);
  fillRect({p.leftEnd, p.bottom, middle, 1}, rim);
  fillRect({p.left - 1, p.topEnd, 1, side}, rim);
  fillRect({p.right, p.topEnd, 1, side}, rim);
  const SDL_Rect boxes[4] = {
      {p.minX, p.minY, p.leftEnd - p.minX, p.topEnd - p.minY},
      {p.rightStart, p.minY, p.maxX - p.rightStart, p.topEnd - p.minY},
      {p.minX, p.bottomStart, p.leftEnd - p.minX, p.maxY - p.bottomStart},
      {p.rightStart, p.bottomStart, p.maxX - p.rightStart, p.maxY - p.bottomStart}};
  for (const SDL_Rect& box : boxes) {
    if (box.w <= 0 || box.h <= 0) continue;
    const KeptTextures::Entry* piece = corner(box, color);
    if (piece != nullptr && piece->texture) {
      SDL_RenderCopy(renderer_, piece->texture.get(), nullptr, &box);
    } else {
      drawClipped(box, color);
    }
  }
}

// The triangles that reach into `box`, clipped to it: each fills only its share of the box.
void RoundRectFill::drawClipped(const SDL_Rect& box, SDL_Color color) {
  auto reaching = [&](const std::vector<SDL_Vertex>& points, const std::vector<int>& all,
                      std::vector<int>& some) {
    some.clear();
    for (std::size_t i = 0; i + 2 < all.size(); i += 3) {
      int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
      for (std::size_t j = i; j < i + 3; ++j) {
        const SDL_FPoint p = points[static_cast<std::size_t>(all[j])].position;
        x0 = std::min(x0, wholePixel(p.x)), x1 = std::max(x1, wholePixel(p.x));
        y0 = std::min(y0, wholePixel(p.y)), y1 = std::max(y1, wholePixel(p.y));
      }
      if (x1 > box.x && x0 < box.x + box.w && y1 > box.y && y0 < box.y + box.h) {
        some.insert(some.end(), all.begin() + static_cast<std::ptrdiff_t>(i),
                    all.begin() + static_cast<std::ptrdiff_t>(i) + 3);
      }
    }
  };
  reaching(vertices_, fanIndices_, someFan_);
  reaching(feather_, featherIndices_, someFeather_);
  SDL_Rect previous;
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  SDL_RenderGetClipRect(renderer_, &previous);
  SDL_Rect both = box;
  if (clipped && SDL_IntersectRect(&box, &previous, &both) == SDL_FALSE) return;
  SDL_RenderSetClipRect(renderer_, &both);
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                     someFan_.data(), static_cast<int>(someFan_.size()));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, feather_.data(), static_cast<int>(feather_.size()),
                     someFeather_.data(), static_cast<int>(someFeather_.size()));
  SDL_RenderSetClipRect(renderer_, clipped ? &previous : nullptr);
}

// SDL's software renderer draws two triangles in a row that it takes for an upright rectangle
// as a filled rectangle, blended its own way. Its test, as it makes it: shapes where the fan has
// such a pair (the roundest pills and circles) are left to the triangles.
bool RoundRectFill::fanHasRectangles() const {
  auto at = [&](int k) { return vertices_[static_cast<std::size_t>(k)].position; };
  int prev[3] = {-1, -1, -1};
  for (std::size_t i = 0; i + 2 < fanIndices_.size(); i += 3) {
    const int k[3] = {fanIndices_[i], fanIndices_[i + 1], fanIndices_[i + 2]};
    if (prev[0] == -1) {
      std::copy(k, k + 3, prev);
      continue;
    }
    int shared = 0;
    for (int p : prev) shared += p == k[0] || p == k[1] || p == k[2];
    bool quad = shared == 2;
    if (quad) {
      const SDL_FPoint p0 = at(k[0]), p1 = at(k[1]), p2 = at(k[2]);
      int a, b;
      if (p0.x <= p1.x && p0.y <= p1.y) {
        a = p0.x <= p2.x && p0.y <= p2.y ? k[0] : k[2];
      } else {
        a = p1.x <= p2.x && p1.y <= p2.y ? k[1] : k[2];
      }
      if (p0.x >= p1.x && p0.y >= p1.y) {
        b = p0.x >= p2.x && p0.y >= p2.y ? k[0] : k[2];
      } else {
        b = p1.x >= p2.x && p1.y >= p2.y ? k[1] : k[2];
      }
      const int c = k[0] != a && k[0] != b ? k[0] : k[1] != a && k[1] != b ? k[1] : k[2];
      const int c2 = prev[0] != a && prev[0] != b   ? prev[0]
                     : prev[1] != a && prev[1] != b ? prev[1]
                                                    : prev[2];
      const SDL_FPoint pa = at(a), pb = at(b);
      for (const int corner : {c, c2}) {
        const SDL_FPoint pc = at(corner);
        if (!((pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x))) quad = false;
      }
    }
    if (quad) return true;  // the fan is one colour throughout
    std::copy(k, k + 3, prev);
  }
  return false;
}

// What the triangles draw inside `box`, drawn once into a texture of its own: every triangle
// written as it is (no blending), so the texture holds exactly the pixels each triangle's own
// blend would have put down. That holds only where no two triangles share a pixel; a corner
// where whole-pixel rounding makes some overlap is remembered as one to draw as triangles.
const KeptTextures::Entry* RoundRectFill::corner(const SDL_Rect& box, SDL_Color color) {
  movedFan_.assign(vertices_.begin(), vertices_.end());
  movedFeather_.assign(feather_.begin(), feather_.end());
  PieceKey hash;
  hash.add(box.w);
  hash.add(box.h);
  hash.add(static_cast<std::int64_t>(colorKey(color)));
  for (auto* list : {&movedFan_, &movedFeather_}) {
    for (SDL_Vertex& v : *list) {
      const int x = wholePixel(v.position.x) - box.x, y = wholePixel(v.position.y) - box.y;
      v.position = {static_cast<float>(x), static_cast<float>(y)};
      hash.add(x);
      hash.add(y);
    }
  }
  if (const KeptTextures::Entry* kept = corners_.find(hash.value)) return kept;
  Owned<SDL_Texture> texture = targetTexture(renderer_, box.w, box.h);
  if (!texture) return nullptr;
  bool overlapping = false;
  const bool drawn = drawInto(renderer_, texture.get(), [&] {
    overlapping = overlaps(box);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    drawEach(movedFan_, fanIndices_, SDL_BLENDMODE_NONE);
    drawEach(movedFeather_, featherIndices_, SDL_BLENDMODE_NONE);
  });
  if (!drawn) return nullptr;
  if (overlapping) texture.reset();
  return &corners_.add(hash.value, std::move(texture));
}

// Counts the triangles over each pixel of the target (the corner's texture): each adds one.
bool RoundRectFill::overlaps(const SDL_Rect& box) {
  const SDL_Color one{1, 1, 1, 255};
  for (auto* list : {&movedFan_, &movedFeather_}) {
    for (SDL_Vertex& v : *list) v.color = one;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  drawEach(movedFan_, fanIndices_, SDL_BLENDMODE_ADD);
  drawEach(movedFeather_, featherIndices_, SDL_BLENDMODE_ADD);
  readBack_.resize(static_cast<std::size_t>(box.w) * box.h);
  const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         readBack_.data(), box.w * 4) == 0;
  // Back to the shape's own colours for the real drawing.
  for (std::size_t i = 0; i < movedFan_.size(); ++i) movedFan_[i].color = vertices_[i].color;
  for (std::size_t i = 0; i < movedFeather_.size(); ++i) {
    movedFeather_[i].color = feather_[i].color;
  }
  if (!read) return true;
  return std::any_of(readBack_.begin(), readBack_.end(), [](Uint32 p) { return (p & 0xff) > 1; });
}

// A block of the colour with its alpha in every pixel: copied unscaled, it blends exactly as a
// triangle's own fill does.
SDL_Texture* RoundRectFill::tile(SDL_Color color) {
  const std::uint64_t key = colorKey(color);
  if (const KeptTextures::Entry* kept = tiles_.find(key)) return kept->texture.get();
  Owned<SDL_Texture> texture{SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STATIC, kTile, kTile)};
  if (!texture) return nullptr;
  const Uint32 pixel = static_cast<Uint32>(color.a) << 24 | static_cast<Uint32>(color.r) << 16 |
                       static_cast<Uint32>(color.g) << 8 | color.b;
  std::vector<Uint32> pixels(static_cast<std::size_t>(kTile) * kTile, pixel);
  SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), kTile * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return tiles_.add(key, std::move(texture)).texture.get();
}

void RoundRectFill::fillRect(const SDL_Rect& rect, SDL_Color color) {
  if (rect.w <= 0 || rect.h <= 0 || color.a == 0) return;
  SDL_Texture* blocks = color.a == 255 ? nullptr : tile(color);
  if (blocks == nullptr) {
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &rect);
    return;
  }
  for (int y = rect.y; y < rect.y + rect.h; y += kTile) {
    for (int x = rect.x; x < rect.x + rect.w; x += kTile) {
      const int w = std::min(kTile, rect.x + rect.w - x), h = std::min(kTile, rect.y + rect.h - y);
      const SDL_Rect from{0, 0, w, h}, to{x, y, w, h};
      SDL_RenderCopy(renderer_, blocks, &from, &to);
    }
  }
}

}  // namespace rt::sdl
