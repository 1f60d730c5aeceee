// The leaves a frame shows, bottom-up: what a frame draws and what a coming screen rehearses.
#pragma once

#include "runtime/node.h"

namespace rt::sdl {

// Calls visit(leaf, ox, oy, alpha) for every shown leaf under `group`: ox, oy the origin of the
// leaf's parent in content units (`group`'s own given), alpha the leaf's effective alpha (`alpha`
// is `group`'s). Hidden, discarded or transparent nodes are skipped with all they hold.
template <class Visit>
void forEachShownLeaf(const Group& group, float ox, float oy, float alpha, const Visit& visit) {
  for (const auto& child : group.children()) {
    const Node& node = *child;
    if (node.discarded() || !node.visible) continue;
    const float shown = alpha * node.alpha;
    if (shown <= 0) continue;
    if (node.kind() == Node::Kind::Group) {
      forEachShownLeaf(static_cast<const Group&>(node), ox + node.x, oy + node.y, shown, visit);
    } else {
      visit(node, ox, oy, shown);
    }
  }
}

}  // namespace rt::sdl
