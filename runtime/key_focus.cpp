#include "runtime/key_focus.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace rt {
namespace {

// NOTE: two bands, each at least 4 pixels on a phone's 360-pixel width (0.45 pixels a unit),
// so that 3 whole pixels of each are drawn wherever their edges fall: whatever lies around the
// ring, one of them stands out from it by 3:1 or more (the dark one from anything of a
// luminance above 0.13, the light one from anything below 0.2), and they stand out from each
// other by 11:1.
constexpr float kRingGap = 3;      // between the control and the ring
constexpr float kOuterWidth = 21;  // dark: the light band and a thin dark rim inside it
constexpr float kInnerWidth = 9;   // light, kOuterWidth - kInnerWidth - kInnerRim from the edge
constexpr float kInnerRim = 3;
constexpr Color kOuter{0.11f, 0.07f, 0.2f, 1};
constexpr Color kInner{1, 0.84f, 0.4f, 1};
constexpr float kRowTolerance = 30;  // centres this close in height count as one row

// Goes bottom-up in drawing order, each group before its children. A discarded group is skipped
// with all below it, and the visitor must not change the child lists while they are being looped
// over.
void walk(Group& group, const std::function<void(Node&)>& visit) {
  for (const auto& child : group.children()) {
    if (child->discarded()) continue;
    visit(*child);
    if (child->kind() == Node::Kind::Group) walk(static_cast<Group&>(*child), visit);
  }
}

// Four bars around a rectangle: top, bottom, left, right.
void frame(Group& ring, std::size_t first, const Rect& r, float inset, float width) {
  const auto& bars = ring.children();
  const float x0 = r.x + inset, y0 = r.y + inset;
  const float w = r.width - 2 * inset, h = r.height - 2 * inset;
  const Rect placed[4] = {{x0, y0, w, width},
                          {x0, y0 + h - width, w, width},
                          {x0, y0, width, h},
                          {x0 + w - width, y0, width, h}};
  for (std::size_t i = 0; i < 4; ++i) {
    Node& bar = *bars[first + i];
    // Nodes are placed by their centre, so the corner-based rectangles are converted here.
    bar.x = placed[i].centerX();
    bar.y = placed[i].centerY();
    bar.width = placed[i].width;
    bar.height = placed[i].height;
  }
}

}  // namespace

KeyFocus::KeyFocus(Engine& engine) : engine_(engine), ring_(engine.root().addGroup()) {
  ring_.visible = false;
  for (int i = 0; i < 4; ++i) ring_.addRoundRect(0, 0, 0, 0, 0, kOuter);
  for (int i = 0; i < 4; ++i) ring_.addRoundRect(0, 0, 0, 0, 0, kInner);
  engine_.addAfterAdvance(this, [this] { follow(); });
}

KeyFocus::~KeyFocus() {
  engine_.removeAfterAdvance(this);
  ring_.discard();
}

bool KeyFocus::reachable(const Node& control) const {
  if (control.discarded() || !control.onTouch || !control.enabled || !control.shownOnScreen() ||
      !engine_.settled() || engine_.paused()) {
    return false;
  }
  const Rect b = control.bounds();
  const float x = b.centerX(), y = b.centerY();
  if (x < 0 || y < 0 || x > engine_.width() || y > engine_.height()) return false;
  // Only the centre counts: a control overlapped near its edge still passes, one covered at its
  // centre does not.
  return engine_.hitTest(x, y) == &control;
}

bool KeyFocus::press(Node& control) {
  if (!reachable(control)) return false;
  // Read once, so both touches use the same point even if the Began handler moves or scales the
  // control.
  const Rect b = control.bounds();
  engine_.touch(TouchPhase::Began, b.centerX(), b.centerY());
  engine_.touch(TouchPhase::Ended, b.centerX(), b.centerY());
  return true;
}

Node* KeyFocus::find(std::string_view name) const {
  Node* found = nullptr;
  walk(engine_.root(), [&](Node& node) {
    if (node.name == name && reachable(node)) found = &node;  // the last drawn is the topmost
  });
  return found;
}

std::vector<Node*> KeyFocus::controls() const {
  std::vector<Node*> found;
  walk(engine_.root(), [&](Node& node) {
    if (node.onTouch && reachable(node)) found.push_back(&node);
  });
  std::stable_sort(found.begin(), found.end(),
                   [](const Node* a, const Node* b) { return before(*a, *b); });
  return found;
}

bool KeyFocus::before(const Node& a, const Node& b) {
  if (a.focusRank != b.focusRank) return a.focusRank < b.focusRank;
  const Rect ra = a.bounds(), rb = b.bounds();
  if (std::fabs(ra.centerY() - rb.centerY()) > kRowTolerance) return ra.centerY() < rb.centerY();
  return ra.centerX() < rb.centerX();
}

bool KeyFocus::focusOn(Node& control) {
  if (!control.onTouch || !reachable(control)) return false;
  if (focused() != &control) focus(&control);
  return true;
}

Node* KeyFocus::focused() const {
  Node* node = focused_.get();
  // A focus from an earlier screen generation no longer counts, even if its node lives on. The
  // stale handle stays until follow or clear drops it.
  return node != nullptr && generation_ == engine_.screens().generation() && reachable(*node)
             ? node
             : nullptr;
}

void KeyFocus::step(int direction) {
  const std::vector<Node*> all = controls();
  if (all.empty()) return clear();
  // The list holds no null, so with nothing focused the search gives end().
  const auto at = std::find(all.begin(), all.end(), focused());
  const auto n = static_cast<long>(all.size());
  // Adding n keeps the remainder from going negative: with 4 controls, -1 from index 0 gives (0 -
  // 1 + 4) % 4 = 3. With nothing focused, +1 starts at the first control and -1 at the last.
  long index =
      at == all.end() ? (direction > 0 ? 0 : n - 1) : ((at - all.begin()) + direction % n + n) % n;
  focus(all[static_cast<std::size_t>(index)]);
}

void KeyFocus::move(int dx, int dy) {
  Node* from = focused();
  if (from == nullptr) return step(dx + dy >= 0 ? 1 : -1);
  const Rect origin = from->bounds();
  Node* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Node* candidate : controls()) {
    if (candidate == from) continue;
    const Rect r = candidate->bounds();
    const float ax = r.centerX() - origin.centerX(), ay = r.centerY() - origin.centerY();
    const float along = ax * static_cast<float>(dx) + ay * static_cast<float>(dy);
    if (along <= 1) continue;  // not that way
    const float across = std::fabs(dx != 0 ? ay : ax);
    // For the right arrow, a control 100 along and 40 off the line scores 180 and loses to one 150
    // straight ahead.
    const float score = along + 2 * across;  // prefer what lies straight ahead
    if (score < bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  // With nothing that way the ring stays put; arrows do not wrap round as step does.
  if (best != nullptr) focus(best);
}

bool KeyFocus::pressFocused() {
  Node* node = focused();
  return node != nullptr && press(*node);
}

void KeyFocus::clear() {
  focused_.reset();
  ring_.visible = false;
  engine_.markDirty();
}

void KeyFocus::focus(Node* control) {
  focused_ = Ref<Node>(*control);
  generation_ = engine_.screens().generation();
  // Nodes added to the root since the last focus would otherwise lie above the ring.
  ring_.toFront();
  follow();
}

void KeyFocus::follow() {
  if (!focused_ && !ring_.visible) return;
  Node* node = focused();
  if (node == nullptr) {
    if (ring_.visible || focused_) clear();
    return;
  }
  Rect r = node->bounds();
  r.x -= kRingGap + kOuterWidth;
  r.y -= kRingGap + kOuterWidth;
  r.width += 2 * (kRingGap + kOuterWidth);
  r.height += 2 * (kRingGap + kOuterWidth);
  // Whole on the screen, also round a control near its edge (the gap gives way first).
  const float left = std::max(r.x, 0.0f), top = std::max(r.y, 0.0f);
  const float right = std::min(r.x + r.width, engine_.width());
  const float bottom = std::min(r.y + r.height, engine_.height());
  r = {left, top, right - left, bottom - top};
  if (ring_.visible && r == ringAt_) return;  // a still ring costs no frame
  ringAt_ = r;
  frame(ring_, 0, r, 0, kOuterWidth);
  frame(ring_, 4, r, kOuterWidth - kInnerWidth - kInnerRim, kInnerWidth);
  ring_.visible = true;
  engine_.markDirty();
}

}  // namespace rt
