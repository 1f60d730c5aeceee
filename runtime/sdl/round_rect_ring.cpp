#include "runtime/sdl/round_rect_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt::sdl {

void RoundRectRing::draw(SDL_Renderer* renderer, const SDL_FRect& rect, float radius, float width,
                         SDL_Color color) {
  if (rect.w <= 0 || rect.h <= 0 || width <= 0 || color.a == 0) return;
  width = std::min(width, std::min(rect.w, rect.h) / 2);
  radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2);
  const float inner = std::max(0.0f, radius - width);
  const int segments = std::clamp(static_cast<int>(std::ceil(radius / 3)), 1, 24);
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
    for (int i = 0; i <= segments; ++i) {
      const double angle = (corner[2] + 0.5 * i / segments) * std::numbers::pi;
      const auto c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
      // The outer edge, its one-pixel feather, and the inner edge.
      vertices_.push_back({{corner[0] + outerRadius * c, corner[1] + outerRadius * s}, color, {}});
      vertices_.push_back(
          {{corner[0] + (outerRadius + 1) * c, corner[1] + (outerRadius + 1) * s}, clear, {}});
      vertices_.push_back({{corner[0] + innerRadius * c, corner[1] + innerRadius * s}, color, {}});
    }
  }
  const int points = static_cast<int>(vertices_.size()) / 3;
  for (int i = 0; i < points; ++i) {
    const int a = 3 * i, b = 3 * ((i + 1) % points);
    for (int index : {a, a + 2, b + 2, a, b + 2, b}) indices_.push_back(index);  // the band
    for (int index : {a, a + 1, b + 1, a, b + 1, b}) indices_.push_back(index);  // the feather
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
}

}  // namespace rt::sdl
