// The picture as assistive technology reads it, kept up to date for a screen reader's mirror or
// for speech: layer by layer (the screen on show, then each overlay), its texts in reading
// order, then its controls in the focus order. A control is named by its spokenName, else by
// the texts drawn over it; a control a tap could not reach now (disabled, covered) is listed as
// not pressable. Pressing one through it is a tap at its centre, as a key press is.
//
//   AccessibleView view(engine, focus, metrics, {.changed = show, .announce = say});
//   view.press(2);  // the third item of the description last handed to `changed`
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/engine.h"
#include "runtime/key_focus.h"
#include "runtime/text_metrics.h"

namespace rt {

class AccessibleView {
 public:
  struct Listener {
    // {"screen", "focused" (an item's index or null), "content": {w, h}, "items": [{"role":
    // "text" or "button", "name", "pressable", "bounds": {x, y, w, h} in content units}]}
    std::function<void(const nlohmann::json& description)> changed;
    std::function<void(const std::string& text)> announce;  // the engine's announcements
  };

  // Tells `listener` after every advance of the clock, whenever something has changed.
  AccessibleView(Engine& engine, KeyFocus& focus, TextMetrics& metrics, Listener listener);
  ~AccessibleView();
  AccessibleView(const AccessibleView&) = delete;
  AccessibleView& operator=(const AccessibleView&) = delete;

  nlohmann::json describe();
  // Item `index` of the last description: pressed as a tap, or given the focus ring. False when
  // it is no control a tap could reach now.
  bool press(std::size_t index);
  bool focus(std::size_t index);

 private:
  void update();
  Node* item(std::size_t index) const;

  Engine& engine_;
  KeyFocus& focus_;
  TextMetrics& metrics_;
  Listener listener_;
  std::vector<Ref<Node>> described_;  // the items of the last description
  std::string last_;
};

}  // namespace rt
