// The heart of the loop: the layers of the picture, touch dispatch, timers and screen changes.
// A backend feeds it touches and the time and draws root() whenever dirty() says so.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/keys.h"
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
  const Group& root() const { return root_; }
  Group& overlays() { return overlays_; }
  Scheduler& scheduler() { return scheduler_; }
  ScreenManager& screens() { return screens_; }
  const ScreenManager& screens() const { return screens_; }

  // Keys go to the handler their binder set (none: ignored), outside any handler, so that what
  // it presses settles as a touch would. Ignored while paused, during a change and while a touch
  // is down: one input at a time.
  void key(const KeyPress& press);
  void setKeyHandler(std::function<void(const KeyPress&)> handler) {
    keyHandler_ = std::move(handler);
  }
  // Runs after every advance of the clock, for what follows the picture (a focus ring, what
  // assistive technology is told), in the order added; `owner` takes its hook away again.
  void addAfterAdvance(const void* owner, std::function<void()> hook) {
    afterAdvance_.emplace_back(owner, std::move(hook));
  }
  void removeAfterAdvance(const void* owner) {
    std::erase_if(afterAdvance_, [owner](const auto& hook) { return hook.first == owner; });
  }
  // Less motion: fades and moves take effect at once, while taking as long as ever, so that
  // screens, timers and everything they start come in the same order.
  void setReducedMotion(bool reduced) {
    scheduler_.setReducedMotion(reduced);
    screens_.setReducedMotion(reduced);
  }
  // What a player who cannot see the picture is told of a change in it (right or wrong, a
  // score), for a screen reader or speech to say, oldest first.
  // Only the latest few are kept for whoever comes to take them (none may).
  void announce(std::string text) {
    if (announcements_.size() >= 64) announcements_.erase(announcements_.begin());
    announcements_.push_back(std::move(text));
  }
  std::vector<std::string> takeAnnouncements() { return std::exchange(announcements_, {}); }
  // Asked from inside the game (a quit key); the backend ends the run at its next look.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Touches in content units. A touch begun while a screen change is under way is ignored.
  void touch(TouchPhase phase, float x, float y);
  void cancelTouch();
  // The object a touch at x, y would reach (topmost first), or null.
  Node* hitTest(float x, float y);
  // The least size (content units) a touch target reaches across, however small its drawing:
  // a touch on no object goes to the nearest one whose area, grown to that size about its
  // middle, holds it. 0 (the default): only the objects themselves.
  void setLeastTouchSize(float units) { leastTouch_ = units; }

  // `now` is the source clock (the loop's or the automation's); the game clock is that less the
  // time spent paused.
  void advance(double now);
  // Pausing freezes the game clock: timers, moves and fades stand still, and touches are
  // ignored, until resume; then everything goes on from where it was.
  void pause();
  void resume();
  bool paused() const { return paused_; }
  // The source clock as of the last advance (the game clock is behind it by the time paused).
  double sourceNow() const { return std::max(lastSource_, scheduler_.now() + pausedTotal_); }
  // Runs `handler` as an event handler: screen changes it asks for, and the release of what it
  // discarded, happen once the outermost handler has returned.
  void run(const std::function<void()>& handler);

  bool settled() const { return !screens_.changing() && !screens_.pending(); }
  bool animating() const { return !paused_ && scheduler_.animating(); }
  // On the source clock; none while paused.
  std::optional<double> nextTimerDue() const;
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
  float leastTouch_ = 0;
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
  std::function<void(const KeyPress&)> keyHandler_;
  std::vector<std::pair<const void*, std::function<void()>>> afterAdvance_;
  std::vector<std::string> announcements_;
  bool quitRequested_ = false;
  bool paused_ = false;
  bool resuming_ = false;   // the time paused is counted at the next advance
  double lastSource_ = 0;   // the source clock at the last advance
  double pausedAt_ = 0;     // on the source clock
  double pausedTotal_ = 0;  // source time left out of the game clock
};

}  // namespace rt
