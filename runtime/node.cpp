/*
 * Works out placement and visibility by climbing the parent links, and changes the child lists in
 * two stages. Discarding only sets a flag down the subtree; a later sweep takes the flagged nodes
 * out of their lists and gives up the parent's ownership. No position is cached, so moving a group
 * shows in the next call to bounds.
 */
#include "runtime/node.h"

#include <algorithm>

namespace rt {

const char* toString(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

bool Node::shownOnScreen() const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (n->discarded_ || !n->visible || n->alpha <= 0) return false;
  }
  return true;
}

float Node::originX() const {
  float ox = 0;
  // Starts at the parent, as a node's own position is not part of its origin. Ancestors add their
  // positions but not their scales.
  for (const Node* n = parent_; n != nullptr; n = n->parent_) ox += n->x;
  return ox;
}

float Node::originY() const {
  float oy = 0;
  for (const Node* n = parent_; n != nullptr; n = n->parent_) oy += n->y;
  return oy;
}

Rect Node::bounds() const {
  return boundsForSize({width, height});
}

Rect Node::boundsForSize(Size size) const {
  const float w = size.width * scaleX;
  const float h = size.height * scaleY;
  // x and y are the centre: with x 100, width 40 and scaleX 1.5, w is 60 and the left edge is 70
  // plus the origin.
  return {originX() + x - w / 2, originY() + y - h / 2, w, h};
}

void Node::markDiscarded() {
  discarded_ = true;
  if (kind_ == Kind::Group) {
    // The flag is pushed down to every descendant, so a Ref to a deep child tests false at once
    // without climbing.
    for (auto& child : static_cast<Group*>(this)->children_) child->markDiscarded();
  }
}

void Node::discard() {
  // NOTE: the handler that runs this may belong to this object or one below it, so nothing is
  // released here; the object stays listed (and its handler alive) until the sweep.
  if (!discarded_) markDiscarded();
}

void Node::toFront() {
  if (parent_ == nullptr || discarded_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::shared_ptr<Node>& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  // Moves this node to the end, which is the top, and keeps the others in order: raising B in A B
  // C D gives A C D B.
  std::rotate(it, it + 1, siblings.end());
}

Image& Group::addImage(std::string file, float cx, float cy, float w, float h) {
  auto& image = add<Image>(std::move(file));
  image.x = cx;
  image.y = cy;
  image.width = w;
  image.height = h;
  return image;
}

Text& Group::addText(std::string text, std::string font, float size, float cx, float cy) {
  auto& label = add<Text>(std::move(text), std::move(font), size);
  label.x = cx;
  label.y = cy;
  return label;
}

RoundRect& Group::addRoundRect(float cx, float cy, float w, float h, float radius, Color fill) {
  auto& rect = add<RoundRect>(radius);
  rect.x = cx;
  rect.y = cy;
  rect.width = w;
  rect.height = h;
  rect.color = fill;
  return rect;
}

void Group::adopt(std::shared_ptr<Node> child) {
  child->parent_ = this;
  // The marking pass over a discarded group has already gone by, so a late child has to be marked
  // here.
  if (discarded()) child->markDiscarded();
  children_.push_back(std::move(child));
}

void Group::clear() {
  for (auto& child : children_) child->discard();
}

void Group::sweep() {
  std::erase_if(children_, [](const std::shared_ptr<Node>& c) {
    if (!c->discarded()) return false;
    // Another shared pointer may keep the node alive longer than its parent, and the link would
    // then dangle.
    c->parent_ = nullptr;
    return true;
  });
  for (auto& child : children_) {
    if (child->kind() == Kind::Group) static_cast<Group&>(*child).sweep();
  }
}

}  // namespace rt
