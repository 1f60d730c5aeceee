// A screen still to come, built ahead as its first frames will show it, for a backend to make
// ready while the current screen is still: its bottom layers composed, its texts rasterised.
#pragma once

#include <memory>

#include "runtime/node.h"

namespace rt {

// Detached groups, in no picture and taking no touches: only how their nodes look counts.
struct ComingScreen {
  // What its first frames show under the fade that brings it in, placed as they will be.
  std::shared_ptr<const Group> still;
  // What it adds once entered; only its texts count (their places do not).
  std::shared_ptr<const Group> entered;
};

}  // namespace rt
