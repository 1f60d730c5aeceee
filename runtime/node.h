// The display list. A parent owns its children; everyone else holds a Ref.
//
// Discarding an object takes it (and everything under it) out of the picture and out of
// hit-testing at once; its memory is released by the next sweep, which the engine runs after the
// outermost handler has returned, so a handler may discard its own button safely.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/ref.h"
#include "runtime/touch.h"

namespace rt {

class Group;

class Node : public std::enable_shared_from_this<Node> {
 public:
  enum class Kind { Group, Image, Text, RoundRect };

  explicit Node(Kind kind) : kind_(kind) {}
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Placement: the centre in content units (a group offsets its children by x, y), the size
  // before scaling, and the scale that touch-downs and moves may change.
  float x = 0, y = 0;
  float width = 0, height = 0;
  float scaleX = 1, scaleY = 1;
  // How much larger each touch-down it takes makes it, before its handler runs (a button that
  // grows when pressed and stays grown; 1: a press leaves its size). A backend may draw the
  // pressed look ahead from it.
  float pressedScale = 1;
  float alpha = 1;
  bool visible = true;
  Color color;       // image tint, text colour, rectangle fill
  std::string name;  // the named reference that holds it, for dumps and automation
  // For assistive technology: a control's name (empty: the texts drawn over it), and a text
  // left unread because its control's name already says it (a lifeline's count).
  std::string spokenName;
  bool unread = false;
  // The focus order: lower ranks first, reading order within a rank.
  int focusRank = 0;

  // Touch: an object with a handler takes a touch that lands on it while it is enabled; a
  // blocker takes every touch that lands on it and delivers none.
  TouchHandler onTouch;
  bool enabled = true;
  bool blocksTouches = false;

  Kind kind() const { return kind_; }
  Group* parent() const { return parent_; }
  bool discarded() const { return discarded_; }
  bool takesTouches() const { return onTouch != nullptr || blocksTouches; }

  // Shown when it and every ancestor are visible with an alpha above 0.
  bool shownOnScreen() const;
  // Offset of this object's own coordinates: the sum of its ancestors' positions.
  float originX() const;
  float originY() const;
  // Scaled rectangle in content units (texts: the caller supplies the measured size).
  Rect bounds() const;
  Rect boundsForSize(Size size) const;

  void discard();
  void toFront();

 private:
  friend class Group;
  void markDiscarded();

  Kind kind_;
  Group* parent_ = nullptr;
  bool discarded_ = false;
};

// How an image's art fills its rectangle. The rectangle (bounds, touch area) is the same for all.
enum class ImageFit {
  Stretch,  // drawn to the rectangle's shape
  Cover,    // scaled evenly until it covers the rectangle, cropped about its centre
  Contain,  // scaled evenly until it fits inside the rectangle, centred
};

class Image : public Node {
 public:
  explicit Image(std::string file) : Node(Kind::Image), file(std::move(file)) {}
  std::string file;  // plain file name in the assets folder
  ImageFit fit = ImageFit::Stretch;
};

enum class TextAlign { Left, Center, Right };

class Text : public Node {
 public:
  Text(std::string text, std::string font, float size)
      : Node(Kind::Text), text(std::move(text)), font(std::move(font)), size(size) {
    color = {0, 0, 0, 1};
  }
  std::string text;
  std::string font;
  float size;
  float wrapWidth = 0;  // 0: one line
  TextAlign align = TextAlign::Center;
  // Looks only: none of these changes the text's box, so layout and touch areas stay put.
  float inset = 0;    // wrapped lines keep this far inside each side of the box
  float outline = 0;  // a rim of this width around every glyph, in outlineColor
  Color outlineColor{1, 1, 1, 1};
  Color backdrop{0, 0, 0, 0};  // a pill behind the drawn lines, when not transparent
  float backdropPadding = 0;   // around the drawn lines, inside the pill
};

class RoundRect : public Node {
 public:
  explicit RoundRect(float radius) : Node(Kind::RoundRect), radius(radius) {}
  float radius;
  float borderWidth = 0;  // drawn inside the rectangle, so its size stays the given one
  Color borderColor{1, 1, 1, 1};
};

class Group : public Node {
 public:
  Group() : Node(Kind::Group) {}

  template <class T, class... Args>
  T& add(Args&&... args) {
    auto child = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *child;
    adopt(std::move(child));
    return ref;
  }
  Group& addGroup() { return add<Group>(); }
  Image& addImage(std::string file, float cx, float cy, float w, float h);
  Text& addText(std::string text, std::string font, float size, float cx, float cy);
  RoundRect& addRoundRect(float cx, float cy, float w, float h, float radius, Color fill);

  // Children bottom-up; discarded ones stay listed until the next sweep (skip them).
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  // Discards every child; the group itself stays.
  void clear();
  // Releases discarded children, recursively.
  void sweep();

 private:
  friend class Node;
  void adopt(std::shared_ptr<Node> child);

  std::vector<std::shared_ptr<Node>> children_;
};

}  // namespace rt
