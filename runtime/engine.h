// The heart of the loop: the layers of the picture, touch dispatch, timers and screen changes.
// A backend feeds it touches and the time and draws root() whenever dirty() says so.
#pragma once

#include <functional>
#include <optional>

#include "runtime/node.h"
#include "runtime/scheduler.h"
#include "runtime/screen_manager.h"

namespace rt {

class Engine {
 public:
  Engine(float contentWidth, float contentHeight);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  float width() const { return width_; }
  float height() const { return height_; }

  // Layers bottom-up: the screens, the fade curtain, the overlays above every screen.
  Group& root() { return root_; }
  Group& overlays() { return overlays_; }
  Scheduler& scheduler() { return scheduler_; }
  ScreenManager& screens() { return screens_; }

  // Touches in content units. A touch begun while a screen change is under way is ignored.
  void touch(TouchPhase phase, float x, float y);
  void cancelTouch();
  // The object a touch at x, y would reach (topmost first), or null.
  Node* hitTest(float x, float y);

  void advance(double now);
  // Runs `handler` as an event handler: screen changes it asks for, and the release of what it
  // discarded, happen once the outermost handler has returned.
  void run(const std::function<void()>& handler);

  bool settled() const { return !screens_.changing() && !screens_.pending(); }
  bool animating() const { return scheduler_.animating(); }
  std::optional<double> nextTimerDue() const { return scheduler_.nextTimerDue(); }
  bool dirty() const { return dirty_; }
  void clearDirty() { dirty_ = false; }
  void markDirty() { dirty_ = true; }  // the window needs drawing again (resize, expose)
  // The real-time loop's clock: a touch first brings timers and moves up to it, so what its
  // handler starts counts from when the touch arrived, not from the last frame. Empty: unused.
  void setClock(std::function<double()> now) { clock_ = std::move(now); }

 private:
  void settle();
  void deliver(TouchPhase phase, float x, float y);

  float width_, height_;
  Group root_;
  Group& screenLayer_;
  RoundRect& curtain_;
  Group& overlays_;
  Scheduler scheduler_;
  ScreenManager screens_;
  int depth_ = 0;
  bool dirty_ = true;
  Ref<Node> focus_;
  unsigned focusGeneration_ = 0;
  std::function<double()> clock_;
};

}  // namespace rt
