// A named screen. Constructing it is its load step; the manager then calls the steps below.
#pragma once

#include "runtime/coming_screen.h"
#include "runtime/node.h"

namespace rt {

class Screen {
 public:
  virtual ~Screen() = default;
  Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  virtual void create() {}     // once per load, before the first entry
  virtual void willEnter() {}  // every visit, before the screen shows
  virtual void enter() {}      // every visit, once shown and faded in
  virtual void exit() {}       // when another screen is entered
  virtual void removed() {}    // just before the manager discards it
  // What its first frames would show were it entered now, built off-stage on a screen just
  // made by its factory and never created: nothing made, nothing changed. Empty: not known.
  virtual ComingScreen preview() const { return {}; }

  // Everything the screen shows; discarded with the screen.
  Group& view() const { return *view_; }

 private:
  friend class ScreenManager;
  Ref<Group> view_;
};

}  // namespace rt
