// A screen still to come, built ahead as its first frames will show it, for a backend to make
// ready while the current screen is still: its bottom layers composed, its texts rasterised, the
// whole entered picture composed.
#pragma once

#include <memory>

#include "runtime/node.h"

namespace rt {

// Detached groups, in no picture and taking no touches: only how their nodes look counts.
struct ComingScreen {
  // What its first frames show under the fade that brings it in, placed as they will be.
  std::shared_ptr<const Group> still;
  // What it adds once entered (over `still`), placed as it will be.
  std::shared_ptr<const Group> entered;
  // It comes in by a fade from black, whose frames show `still` darkened.
  bool fadesIn = false;
};

}  // namespace rt
