#include "runtime/sdl/round_rect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt::sdl {

void RoundRectFill::draw(SDL_Renderer* renderer, const SDL_FRect& rect, float radius,
                         SDL_Color color) {
  if (rect.w <= 0 || rect.h <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2);
  if (radius < 0.5f) {
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer, &rect);
    return;
  }
  // Enough segments per quarter circle that the facets stay under a pixel or so.
  const int segments = std::clamp(static_cast<int>(std::ceil(radius / 3)), 2, 24);
  const float corners[4][3] = {
      {rect.x + rect.w - radius, rect.y + radius, -0.5f},          // top right: -90..0 deg
      {rect.x + rect.w - radius, rect.y + rect.h - radius, 0.0f},  // bottom right: 0..90
      {rect.x + radius, rect.y + rect.h - radius, 0.5f},           // bottom left: 90..180
      {rect.x + radius, rect.y + radius, 1.0f},                    // top left: 180..270
  };
  vertices_.clear();
  indices_.clear();
  const SDL_Vertex centre{{rect.x + rect.w / 2, rect.y + rect.h / 2}, color, {0, 0}};
  vertices_.push_back(centre);
  for (const auto& corner : corners) {
    for (int i = 0; i <= segments; ++i) {
      const double angle = (corner[2] + 0.5 * i / segments) * std::numbers::pi;
      vertices_.push_back({{corner[0] + radius * static_cast<float>(std::cos(angle)),
                            corner[1] + radius * static_cast<float>(std::sin(angle))},
                           color,
                           {0, 0}});
    }
  }
  const int rim = static_cast<int>(vertices_.size()) - 1;
  for (int i = 0; i < rim; ++i) {
    indices_.push_back(0);
    indices_.push_back(1 + i);
    indices_.push_back(1 + (i + 1) % rim);
  }
  SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  drawFeather(renderer, rect, radius, segments, color);
}

// A pixel-wide rim that fades from the fill's colour to nothing, so the curves do not stair-step.
void RoundRectFill::drawFeather(SDL_Renderer* renderer, const SDL_FRect& rect, float radius,
                                int segments, SDL_Color color) {
  constexpr float kFeather = 1.0f;
  SDL_Color clear = color;
  clear.a = 0;
  const std::size_t rim = vertices_.size() - 1;
  feather_.clear();
  indices_.clear();
  for (std::size_t i = 0; i < rim; ++i) {
    const SDL_FPoint inner = vertices_[1 + i].position;
    // Each rim point lies on a corner's arc: push it out along that arc's radius.
    const int corner = static_cast<int>(i) / (segments + 1);
    const float cx = corner == 0 || corner == 1 ? rect.x + rect.w - radius : rect.x + radius;
    const float cy = corner == 1 || corner == 2 ? rect.y + rect.h - radius : rect.y + radius;
    const float dx = inner.x - cx, dy = inner.y - cy;
    const float length = std::max(std::hypot(dx, dy), 0.001f);
    feather_.push_back({inner, color, {0, 0}});
    feather_.push_back(
        {{inner.x + dx / length * kFeather, inner.y + dy / length * kFeather}, clear, {0, 0}});
  }
  const int count = static_cast<int>(rim);
  for (int i = 0; i < count; ++i) {
    const int a = 2 * i, b = 2 * ((i + 1) % count);
    for (int index : {a, a + 1, b + 1, a, b + 1, b}) indices_.push_back(index);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer, nullptr, feather_.data(), static_cast<int>(feather_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
}

}  // namespace rt::sdl
