/*
 * After each advance of the engine's clock, update() describes the settled picture as JSON and
 * passes it to the listener when its text differs from the previous one. describe() walks the
 * screen and then the overlays; collect() sorts each layer's nodes into texts and controls, and
 * readLayer() orders them and works out the names. Each description also refills described_, so
 * the indexes given to press() and focus() count into the latest one.
 */
#include "runtime/accessible_view.h"

#include <algorithm>
#include <utility>

#include "runtime/drive/measured_bounds.h"

namespace rt {
namespace {

using nlohmann::json;

struct Found {
  std::vector<Node*> texts, controls;
};

// A discarded, invisible or fully transparent node takes its whole subtree out of the description.
// A group is only walked through: its own onTouch does not make it a control.
void collect(Node& node, Found& found) {
  if (node.discarded() || !node.visible || node.alpha <= 0) return;
  if (node.kind() == Node::Kind::Group) {
    for (const auto& child : static_cast<Group&>(node).children()) collect(*child, found);
    return;
  }
  // Touch is tested first, so a text that can be pressed is listed once, as a control.
  if (node.onTouch) {
    found.controls.push_back(&node);
  } else if (node.kind() == Node::Kind::Text && !node.unread &&
             !static_cast<const Text&>(node).text.empty()) {
    found.texts.push_back(&node);
  }
}

// A layer as it is read: its texts in reading order, its controls in the focus order, each
// with the words drawn over it (its name where it has none of its own). A text lying over a
// control is (part of) that control's name, unless the control has a name of its own: then it
// is read, except where it says that name again.
struct Read {
  std::vector<Node*> texts, controls;
  std::vector<std::string> labels;
};

Read readLayer(Node& layer, TextMetrics& metrics) {
  Found found;
  collect(layer, found);
  const auto inOrder = [](const Node* a, const Node* b) { return KeyFocus::before(*a, *b); };
  std::stable_sort(found.texts.begin(), found.texts.end(), inOrder);
  std::stable_sort(found.controls.begin(), found.controls.end(), inOrder);
  // The controls are copied after the sort, and labels runs parallel to them: labels[i] belongs to
  // controls[i].
  Read read{{}, found.controls, std::vector<std::string>(found.controls.size())};
  for (Node* text : found.texts) {
    const Rect b = drive::measuredBounds(*text, metrics);
    const std::string& words = static_cast<const Text&>(*text).text;
    const Node* under = nullptr;  // the topmost control beneath its centre
    std::size_t at = 0;
    for (std::size_t i = 0; i < found.controls.size(); ++i) {
      if (found.controls[i]->bounds().contains(b.centerX(), b.centerY())) {
        under = found.controls[i];
        at = i;
      }
    }
    // Over a control whose spokenName is "Play", a text "New" is listed by itself, while a text
    // "Play" takes neither branch and is left out. Over a control without a spokenName, "Level"
    // and then "3" build the label "Level 3".
    if (under == nullptr || (!under->spokenName.empty() && under->spokenName != words)) {
      read.texts.push_back(text);
    } else if (under->spokenName.empty()) {
      read.labels[at] += (read.labels[at].empty() ? "" : " ") + words;
    }
  }
  return read;
}

json rect(const Rect& r) {
  return {{"x", r.x}, {"y", r.y}, {"w", r.width}, {"h", r.height}};
}

}  // namespace

AccessibleView::AccessibleView(Engine& engine, KeyFocus& focus, TextMetrics& metrics,
                               Listener listener)
    : engine_(engine), focus_(focus), metrics_(metrics), listener_(std::move(listener)) {
  // The callback holds a bare `this`, so the destructor has to remove it, with the same pointer as
  // its key.
  engine_.addAfterAdvance(this, [this] { update(); });
}

AccessibleView::~AccessibleView() {
  engine_.removeAfterAdvance(this);
}

json AccessibleView::describe() {
  std::vector<Node*> layers;
  if (Screen* screen = engine_.screens().current()) layers.push_back(&screen->view());
  for (const auto& overlay : engine_.overlays().children()) {
    if (!overlay->discarded()) layers.push_back(overlay.get());
  }
  const Node* focused = focus_.focused();
  json items = json::array();
  json focusedIndex;
  described_.clear();
  for (Node* layer : layers) {
    const Read read = readLayer(*layer, metrics_);
    for (Node* text : read.texts) {
      items.push_back({{"role", "text"},
                       {"name", static_cast<const Text&>(*text).text},
                       {"pressable", false},
                       {"bounds", rect(drive::measuredBounds(*text, metrics_))}});
      // One entry for each item pushed, in the same order; a missed one would shift the later
      // indexes.
      described_.emplace_back(*text);
    }
    for (std::size_t i = 0; i < read.controls.size(); ++i) {
      Node& control = *read.controls[i];
      const std::string& name = control.spokenName.empty() ? read.labels[i] : control.spokenName;
      // Taken before the push, the size is the index this control is about to get. When no listed
      // control has the focus, focusedIndex stays null.
      if (&control == focused) focusedIndex = items.size();
      items.push_back({{"role", "button"},
                       {"name", name.empty() ? control.name : name},
                       {"pressable", focus_.reachable(control)},
                       {"bounds", rect(control.bounds())}});
      described_.emplace_back(control);
    }
  }
  const std::string& screen = engine_.screens().currentName();
  return {{"screen", screen.empty() ? json() : json(screen)},
          {"focused", focusedIndex},
          {"content", {{"w", engine_.width()}, {"h", engine_.height()}}},
          {"items", std::move(items)}};
}

void AccessibleView::update() {
  // Taken even while a change is under way, so announcements do not wait for the picture to
  // settle. They are passed on after `changed`, so a new description arrives before the words.
  std::vector<std::string> said = engine_.takeAnnouncements();
  // Nothing waits for the picture while a change is under way: it is described once settled.
  if (engine_.settled()) {
    std::string now = describe().dump();
    // last_ starts empty and a dump never is, so the first settled update counts as a change.
    if (now != last_) {
      last_ = std::move(now);
      if (listener_.changed) listener_.changed(json::parse(last_));
    }
  }
  if (listener_.announce) {
    for (const std::string& text : said) listener_.announce(text);
  }
}

Node* AccessibleView::item(std::size_t index) const {
  return index < described_.size() ? described_[index].get() : nullptr;
}

bool AccessibleView::press(std::size_t index) {
  Node* node = item(index);
  // Texts share the index range with controls, so a text's index is turned down here by its
  // missing onTouch.
  return node != nullptr && node->onTouch && focus_.press(*node);
}

bool AccessibleView::focus(std::size_t index) {
  Node* node = item(index);
  return node != nullptr && focus_.focusOn(*node);
}

}  // namespace rt
