// The pictures a screen still to come will show, handed to a backend to make ready ahead.
#pragma once

#include <string>
#include <vector>

#include "runtime/node.h"

namespace rt {

// A picture a screen still to come will show, and the box it is drawn into (content units; 0:
// not known), so that it can be made ready at the size it is drawn.
struct ComingImage {
  std::string file;
  float width = 0, height = 0;
  ImageFit fit = ImageFit::Stretch;
};

struct ComingImages {
  int contentWidth = 0, contentHeight = 0;  // the content area the boxes are in
  std::vector<ComingImage> images;
};

}  // namespace rt
