#include "app/content_area.h"

#include <cmath>
#include <limits>

namespace kestrand {
namespace {

constexpr int kBaseWidth = 800;
constexpr int kBaseHeight = 1200;
constexpr double kBaseAspect = 1.5;

// Rounded up so the grown side always covers the screen's shape, never falls short of it.
int ceilToInt(double units) {
  const double up = std::ceil(units);
  constexpr double kMax = std::numeric_limits<int>::max();
  return up >= kMax ? std::numeric_limits<int>::max() : static_cast<int>(up);
}

}  // namespace

ContentSize contentSizeForAspect(double aspect) {
  if (!(aspect > 0) || !std::isfinite(aspect)) return {kBaseWidth, kBaseHeight};
  return {aspect > kBaseAspect ? kBaseWidth : ceilToInt(kBaseHeight / aspect),
          aspect < kBaseAspect ? kBaseHeight : ceilToInt(kBaseWidth * aspect)};
}

ContentSize contentSizeFor(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return {kBaseWidth, kBaseHeight};
  return contentSizeForAspect(static_cast<double>(pixelHeight) / pixelWidth);
}

}  // namespace kestrand
