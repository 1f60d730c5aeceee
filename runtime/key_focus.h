// Keys press controls as a finger would: a touch down and up at the control's centre, through
// hit-testing, so a key reaches exactly what a tap there could, never a hidden, removed,
// disabled or covered control. Tab and the arrow keys move a ring over the controls a tap could
// reach, in the focus order (Node::focusRank, then reading order); the ring follows its control
// as it moves and goes when the control does.
//
//   KeyFocus focus(engine);          // the ring lies above every layer
//   focus.press(*button);            // false when no tap could reach it now
//   focus.step(+1); focus.pressFocused();
#pragma once

#include <string_view>
#include <vector>

#include "runtime/engine.h"

namespace rt {

class KeyFocus {
 public:
  explicit KeyFocus(Engine& engine);
  ~KeyFocus();
  KeyFocus(const KeyFocus&) = delete;
  KeyFocus& operator=(const KeyFocus&) = delete;

  // A tap at its centre would land on it now.
  bool reachable(const Node& control) const;
  bool press(Node& control);
  // The topmost reachable control holding the named reference `name`, or null.
  Node* find(std::string_view name) const;

  // Whether `a` comes before `b` in the focus order, reachable or not.
  static bool before(const Node& a, const Node& b);
  // The reachable controls, in the focus order.
  std::vector<Node*> controls() const;

  Node* focused() const;
  // Puts the ring on `control` (from assistive technology); false when no tap could reach it.
  bool focusOn(Node& control);
  // Tab (+1) and Shift+Tab (-1): the next control a tap could reach, in the focus order.
  void step(int direction);
  // An arrow: the nearest reachable control whose centre lies that way (dx, dy of -1, 0, 1).
  void move(int dx, int dy);
  bool pressFocused();
  void clear();

 private:
  void focus(Node* control);
  void follow();  // after every advance: the ring keeps to its control or goes

  Engine& engine_;
  Group& ring_;
  Ref<Node> focused_;
  unsigned generation_ = 0;
  Rect ringAt_;
};

}  // namespace rt
