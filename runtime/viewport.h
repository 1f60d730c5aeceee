// Letterboxing: the content area scaled by one factor to fit the window's pixels, centred.
#pragma once

namespace rt {

struct Viewport {
  int contentWidth = 0, contentHeight = 0;
  int pixelWidth = 0, pixelHeight = 0;
  double scale = 1;                 // device pixels per content unit
  double offsetX = 0, offsetY = 0;  // pixels of the letterbox bar on the left / top

  // A size that is zero or negative on either side gives scale 1 and no bars.
  static Viewport fit(int contentWidth, int contentHeight, int pixelWidth, int pixelHeight);

  // Content units <-> window pixels.
  double toPixelX(double x) const { return offsetX + x * scale; }
  double toPixelY(double y) const { return offsetY + y * scale; }
  double toContentX(double px) const { return (px - offsetX) / scale; }
  double toContentY(double py) const { return (py - offsetY) / scale; }

  bool highResolution() const { return scale >= 1.3; }  // "@2x" images threshold
};

}  // namespace rt
