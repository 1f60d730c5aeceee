// One-shot timers and linear tweens against a clock that the caller advances. Every timer and
// tween has an owner: once the owner has been discarded, its action never runs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/node.h"

namespace rt {

class Scheduler {
 public:
  using Action = std::function<void()>;
  using Step = std::function<void(double progress)>;  // 0..1
  // Runs one due action; the engine wraps it so that screen changes and sweeps follow it.
  using Runner = std::function<void(const Action&)>;

  double now() const { return now_; }

  void after(double ms, Ref<Node> owner, Action action);
  // Moves the centre of `target` in a straight line; `done` runs when it arrives. With reduced
  // motion it stands at the end at once, and `done` still runs after `ms`.
  void moveTo(Node& target, float x, float y, double ms, Action done = {});
  void tween(Ref<Node> owner, double ms, Step step, Action done = {});

  // Advances the clock to `time`, running due timers in time order with the clock set to each
  // one's due time, and tween steps at `time`.
  void advanceTo(double time, const Runner& run);

  // Ends the running tweens of `owner` at once, as if their time had run out: the last step,
  // then the completion handler, each through `run`. True when there was one.
  bool finish(const Node& owner, const Runner& run);

  void setReducedMotion(bool reduced) { reducedMotion_ = reduced; }

  bool animating() const;                      // a tween is running
  std::optional<double> nextTimerDue() const;  // earliest pending timer of a living owner

 private:
  struct Timer {
    double due;
    std::uint64_t seq;
    Ref<Node> owner;
    Action action;
  };
  struct Tween {
    double start, duration;
    Ref<Node> owner;
    Step step;
    Action done;
  };
  void runTweens(const Runner& run);

  bool reducedMotion_ = false;
  double now_ = 0;
  std::uint64_t seq_ = 0;
  std::vector<Timer> timers_;
  std::vector<Tween> tweens_;
  std::vector<Tween> runningScratch_;
};

}  // namespace rt
