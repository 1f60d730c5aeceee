// Walking the display list the way it is drawn: a group's children bottom-up, each subtree in
// place, so the last object visited is the topmost.
#pragma once

#include "runtime/node.h"

namespace rt::drive {

// Visits every object under `group` that has not been discarded, in draw order.
template <class Visitor>
void forEachInDrawOrder(const Group& group, Visitor&& visit) {
  for (const auto& child : group.children()) {
    if (child->discarded()) continue;
    visit(*child);
    if (child->kind() == Node::Kind::Group) {
      forEachInDrawOrder(static_cast<const Group&>(*child), visit);
    }
  }
}

}  // namespace rt::drive
