// One touch at a time: a finger on a phone, the left mouse button on a desktop.
#pragma once

#include <functional>

namespace rt {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  TouchPhase phase;
  float x, y;  // content units
  Node& target;
};

using TouchHandler = std::function<void(const TouchEvent&)>;

const char* toString(TouchPhase phase);

}  // namespace rt
