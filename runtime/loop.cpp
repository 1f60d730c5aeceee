#include "runtime/loop.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace rt {
namespace {

double earliest(double timeout, double candidate) {
  candidate = std::max(0.0, candidate);
  return timeout < 0 ? candidate : std::min(timeout, candidate);
}

// Hands the engine the loop's clock for as long as the loop runs.
class ClockLease {
 public:
  ClockLease(Engine& engine, std::function<double()> now) : engine_(engine) {
    engine_.setClock(std::move(now));
  }
  ~ClockLease() { engine_.setClock({}); }
  ClockLease(const ClockLease&) = delete;
  ClockLease& operator=(const ClockLease&) = delete;

 private:
  Engine& engine_;
};

}  // namespace

void runLoop(Engine& engine, Backend& backend) {
  const double start = backend.nowMs();
  const ClockLease lease(engine, [&backend, start] { return backend.nowMs() - start; });
  double lastFrame = -std::numeric_limits<double>::infinity();
  for (;;) {
    const double now = backend.nowMs() - start;
    engine.advance(now);
    // Input may mark the picture dirty many times a frame: draw it at most once per frame.
    // NOTE: a frame drawn a little early counts at its due time, so the next one is due a whole
    // frame after that and the rate stays on the display's refreshes.
    if (engine.dirty() && now >= lastFrame + kFrameMs - backend.earlyWakeMs()) {
      backend.render(engine);
      engine.clearDirty();
      lastFrame = std::max(now, lastFrame + kFrameMs);
    }
    double timeout = -1;
    if (engine.animating() || engine.dirty())
      timeout = earliest(timeout, lastFrame + kFrameMs - now);
    if (const auto due = engine.nextTimerDue()) timeout = earliest(timeout, *due - now);
    if (!backend.pumpEvents(engine, timeout)) return;
  }
}

}  // namespace rt
