#include "runtime/viewport.h"

namespace rt {

Viewport Viewport::fit(int contentWidth, int contentHeight, int pixelWidth, int pixelHeight) {
  Viewport view;
  view.contentWidth = contentWidth;
  view.contentHeight = contentHeight;
  view.pixelWidth = pixelWidth;
  view.pixelHeight = pixelHeight;
  if (contentWidth <= 0 || contentHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return view;
  const double scaleX = static_cast<double>(pixelWidth) / contentWidth;
  const double scaleY = static_cast<double>(pixelHeight) / contentHeight;
  // The side that sets the scale gets no bar at all, not a rounding error's worth of one.
  if (scaleX <= scaleY) {
    view.scale = scaleX;
    view.offsetY = (pixelHeight - contentHeight * view.scale) / 2;
  } else {
    view.scale = scaleY;
    view.offsetX = (pixelWidth - contentWidth * view.scale) / 2;
  }
  return view;
}

}  // namespace rt
