// Where an object lies on screen, in content units: texts by their measured size, everything
// else by its own width and height.
#pragma once

#include "runtime/node.h"
#include "runtime/text_metrics.h"

namespace rt::drive {

inline Rect measuredBounds(const Node& node, TextMetrics& metrics) {
  if (node.kind() == Node::Kind::Text) {
    return node.boundsForSize(metrics.measure(static_cast<const Text&>(node)));
  }
  return node.bounds();
}

}  // namespace rt::drive
