// The content area: always a whole 800 by 1200 region, grown across or down to the screen's shape.
#pragma once

namespace kestrand {

struct ContentSize {
  int width;
  int height;
};

// `aspect` is height over width. One that is not a positive number gives 800 by 1200.
ContentSize contentSizeForAspect(double aspect);
// From the renderer's output in device pixels; a size that is zero or negative gives 800 by 1200.
ContentSize contentSizeFor(int pixelWidth, int pixelHeight);

}  // namespace kestrand
