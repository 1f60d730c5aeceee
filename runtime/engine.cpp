#include "runtime/engine.h"

#include <algorithm>
#include <cmath>

namespace rt {

Engine::Engine(float contentWidth, float contentHeight)
    : width_(contentWidth),
      height_(contentHeight),
      screenLayer_(root_.addGroup()),
      curtain_(root_.addRoundRect(contentWidth / 2, contentHeight / 2, contentWidth * 4,
                                  contentHeight * 4, 0, {0, 0, 0, 1})),
      overlays_(root_.addGroup()),
      screens_(screenLayer_, curtain_, scheduler_) {
  curtain_.alpha = 0;
}

void Engine::run(const std::function<void()>& handler) {
  ++depth_;
  handler();
  --depth_;
  dirty_ = true;
  if (depth_ == 0) settle();
}

void Engine::settle() {
  ++depth_;
  screens_.flush();
  --depth_;
  root_.sweep();
  screens_.releaseRemoved();
}

void Engine::advance(double now) {
  lastSource_ = now;
  if (paused_) return;
  if (resuming_) {
    pausedTotal_ += now - pausedAt_;
    resuming_ = false;
  }
  if (scheduler_.animating()) dirty_ = true;
  scheduler_.advanceTo(now - pausedTotal_,
                       [this](const Scheduler::Action& action) { run(action); });
  for (std::size_t i = 0; i < afterAdvance_.size(); ++i) {
    const auto hook = afterAdvance_[i].second;  // a hook may remove itself
    hook();
  }
}

void Engine::key(const KeyPress& press) {
  if (clock_) advance(clock_());
  if (paused_ || !settled() || focus_ || !keyHandler_) return;
  const auto handler = keyHandler_;  // the handler may replace itself
  handler(press);
}

void Engine::pause() {
  if (paused_) return;
  if (resuming_) {  // resumed and paused again with no time counted in between
    resuming_ = false;
    paused_ = true;
    return;
  }
  // Whatever fell due before the pause still runs now.
  if (clock_) advance(clock_());
  paused_ = true;
  pausedAt_ = lastSource_;
}

void Engine::resume() {
  if (!paused_) return;
  paused_ = false;
  resuming_ = true;
  dirty_ = true;
  if (clock_) advance(clock_());
}

std::optional<double> Engine::nextTimerDue() const {
  if (paused_) return std::nullopt;
  const auto due = scheduler_.nextTimerDue();
  if (!due) return std::nullopt;
  return *due + pausedTotal_ + (resuming_ ? lastSource_ - pausedAt_ : 0);
}

namespace {

// Grown about its middle to at least `least` across, each way.
Rect grownTo(const Rect& r, float least) {
  Rect out = r;
  if (out.width < least) {
    out.x -= (least - out.width) / 2;
    out.width = least;
  }
  if (out.height < least) {
    out.y -= (least - out.height) / 2;
    out.height = least;
  }
  return out;
}

float distanceTo(const Rect& r, float x, float y) {
  const float dx = std::max({r.x - x, 0.0f, x - (r.x + r.width)});
  const float dy = std::max({r.y - y, 0.0f, y - (r.y + r.height)});
  return std::hypot(dx, dy);
}

}  // namespace

Node* Engine::hitTest(float x, float y) {
  // Depth-first from the top: the last child is drawn last, so it is asked first.
  const auto each = [](Group& top, const std::function<bool(Node&)>& visit) {
    std::function<bool(Group&)> search = [&](Group& group) {
      const auto& children = group.children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node& node = **it;
        if (node.discarded() || !node.visible || node.alpha <= 0) continue;
        if (node.kind() == Node::Kind::Group && search(static_cast<Group&>(node))) return true;
        if (node.takesTouches() && node.enabled && visit(node)) return true;
      }
      return false;
    };
    search(top);
  };
  Node* hit = nullptr;
  each(root_, [&](Node& node) {
    if (node.bounds().contains(x, y)) hit = &node;
    return hit != nullptr;
  });
  if (hit != nullptr || leastTouch_ <= 0) return hit;
  // NOTE: of the grown areas holding the point, the nearest object's wins, so two grown areas
  // never overlap (their common part is split between them) and none reaches into an object.
  float nearest = 0;
  each(root_, [&](Node& node) {
    const Rect bounds = node.bounds();
    if (!node.onTouch || !grownTo(bounds, leastTouch_).contains(x, y)) return false;
    const float distance = distanceTo(bounds, x, y);
    if (hit == nullptr || distance < nearest) {
      hit = &node;
      nearest = distance;
    }
    return false;
  });
  return hit;
}

void Engine::touch(TouchPhase phase, float x, float y) {
  if (clock_) advance(clock_());
  if (phase == TouchPhase::Began) {
    focus_.reset();
    // Nothing is touched while paused or during a change, nor on the bars around the content.
    if (paused_ || !settled() || x < 0 || y < 0 || x > width_ || y > height_) return;
    run([&] {
      Node* hit = hitTest(x, y);
      if (hit == nullptr) return;
      focus_ = Ref<Node>(*hit);
      focusGeneration_ = screens_.generation();
      deliver(phase, x, y);
    });
    return;
  }
  if (phase == TouchPhase::Cancelled) {
    cancelTouch();
    return;
  }
  run([&] { deliver(phase, x, y); });
  if (phase == TouchPhase::Ended) focus_.reset();
}

void Engine::cancelTouch() {
  if (clock_) advance(clock_());
  run([&] {
    Node* node = focus_.get();
    deliver(TouchPhase::Cancelled, node ? node->bounds().centerX() : 0,
            node ? node->bounds().centerY() : 0);
  });
  focus_.reset();
}

void Engine::deliver(TouchPhase phase, float x, float y) {
  Node* node = focus_.get();
  // A touch whose object went away, was disabled, or whose screen changed ends silently.
  if (node == nullptr || !node->enabled || focusGeneration_ != screens_.generation() ||
      screens_.changing()) {
    return;
  }
  if (!node->onTouch) return;
  if (phase == TouchPhase::Began) {
    node->scaleX *= node->pressedScale;
    node->scaleY *= node->pressedScale;
  }
  TouchHandler handler = node->onTouch;  // the handler may replace or discard its own object
  handler(TouchEvent{phase, x, y, *node});
}

}  // namespace rt
