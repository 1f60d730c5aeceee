/*
 * Runs delayed actions and tweens on one clock, now_, which advanceTo moves: first the due timers
 * in time order, then one step of each tween. Timer actions and tween endings go through the
 * caller's Runner, while intermediate steps are called directly. Work whose owner has been
 * discarded is dropped without running its completion.
 */
#include "runtime/scheduler.h"

#include <algorithm>

namespace rt {

// A negative delay counts as 0; seq_ keeps timers due at the same moment in the order they were
// added.
void Scheduler::after(double ms, Ref<Node> owner, Action action) {
  timers_.push_back({now_ + std::max(0.0, ms), seq_++, std::move(owner), std::move(action)});
}

void Scheduler::moveTo(Node& target, float x, float y, double ms, Action done) {
  // With the target already at its end, the tween below moves nothing but still lasts ms, so
  // `done` comes at its usual time.
  if (reducedMotion_) {
    target.x = x;
    target.y = y;
  }
  const float fromX = target.x, fromY = target.y;
  Ref<Node> owner(target);
  tween(
      owner, ms,
      [owner, fromX, fromY, x, y](double t) {
        if (Node* n = owner.get()) {
          n->x = static_cast<float>(fromX + (x - fromX) * t);
          n->y = static_cast<float>(fromY + (y - fromY) * t);
        }
      },
      std::move(done));
}

void Scheduler::tween(Ref<Node> owner, double ms, Step step, Action done) {
  tweens_.push_back({now_, std::max(0.0, ms), std::move(owner), std::move(step), std::move(done)});
}

// The search starts over after each action because it may add timers. In advanceTo(200), a timer
// due at 100 that starts another of 50 ms sees now_ at 100, so the new one runs at 150 in the same
// call.
void Scheduler::advanceTo(double time, const Runner& run) {
  for (;;) {
    auto due = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
      return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    if (due == timers_.end() || due->due > time) break;
    // Taken out before it runs: an action that adds a timer may reallocate timers_ and invalidate
    // `due`.
    Timer timer = std::move(*due);
    timers_.erase(due);
    now_ = std::max(now_, timer.due);
    if (timer.owner) run(timer.action);
  }
  now_ = std::max(now_, time);
  runTweens(run);
}

void Scheduler::runTweens(const Runner& run) {
  // Tweens started by a completion handler begin at the current time on the next advance.
  // Both buffers are kept from frame to frame, so a running animation allocates nothing.
  std::vector<Tween>& running = runningScratch_;
  // tweens_ is empty after the swap, so callbacks can add to it while this loop walks the other
  // buffer.
  running.swap(tweens_);
  for (auto& t : running) {
    if (!t.owner) continue;
    // A zero duration finishes at once and never reaches the division.
    const double progress = t.duration <= 0 ? 1.0 : std::min(1.0, (now_ - t.start) / t.duration);
    if (progress < 1.0) {
      t.step(progress);
      tweens_.push_back(std::move(t));
      continue;
    }
    run([&t] {
      t.step(1.0);
      // The last step may itself discard the owner, hence the second check.
      if (t.done && t.owner) t.done();
    });
  }
  running.clear();
}

// Jumps the owner's tweens to their end state. They leave tweens_ before any callback runs, so a
// completion may start new ones without disturbing the walk or being finished here too.
bool Scheduler::finish(const Node& owner, const Runner& run) {
  std::vector<Tween> ending;
  for (auto it = tweens_.begin(); it != tweens_.end();) {
    if (it->owner.get() == &owner) {
      ending.push_back(std::move(*it));
      it = tweens_.erase(it);
    } else {
      ++it;
    }
  }
  for (Tween& t : ending) {
    run([&t] {
      t.step(1.0);
      if (t.done && t.owner) t.done();
    });
  }
  return !ending.empty();
}

bool Scheduler::animating() const {
  return std::any_of(tweens_.begin(), tweens_.end(), [](const Tween& t) { return bool(t.owner); });
}

std::optional<double> Scheduler::nextTimerDue() const {
  std::optional<double> next;
  for (const auto& t : timers_) {
    // Timers of discarded owners are passed over, so nobody wakes up just for them.
    if (t.owner && (!next || t.due < *next)) next = t.due;
  }
  return next;
}

}  // namespace rt
