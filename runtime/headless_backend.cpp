/*
 * Replays queued touches and quits against a simulated clock, so waiting costs no real time.
 * pumpEvents notes each requested timeout, moves the clock and hands due touches to the engine;
 * render only notes the time. Events are to be pushed in time order, since just the front one is
 * compared with the clock.
 */
#include "runtime/headless_backend.h"

#include <algorithm>
#include <utility>

#include "runtime/diag.h"

namespace rt {

HeadlessBackend::HeadlessBackend(Viewport viewport, std::filesystem::path assetsDir)
    : viewport_(viewport), assets_(std::move(assetsDir)) {}

void HeadlessBackend::pushTouch(TouchPhase phase, float x, float y, double atMs) {
  events_.push_back({false, phase, x, y, atMs});
}

void HeadlessBackend::pushQuit(double atMs) {
  events_.push_back({true, TouchPhase::Cancelled, 0, 0, atMs});
}

bool HeadlessBackend::pumpEvents(Engine& engine, double timeoutMs) {
  timeouts_.push_back(timeoutMs);
  // At time 100 with a timeout of 33, an event at 150 stays queued and the clock moves to 133.
  if (events_.empty() || (timeoutMs >= 0 && events_.front().at > now_ + timeoutMs)) {
    if (timeoutMs < 0) return false;  // nothing will ever arrive
    now_ += timeoutMs;
    return true;
  }
  // An event dated in the past is delivered now; the clock never turns back for it.
  now_ = std::max(now_, events_.front().at);
  while (!events_.empty() && events_.front().at <= now_) {
    const Event event = events_.front();
    events_.pop_front();
    if (event.quit) return false;
    engine.touch(event.phase, event.x, event.y);
  }
  return true;
}

void HeadlessBackend::render(Engine&) {
  renderTimes_.push_back(now_);
}

bool HeadlessBackend::writeScreenshot(Engine&, const std::filesystem::path& png) {
  diag("cannot write " + png.string() + ": the headless backend has no renderer");
  return false;
}

}  // namespace rt
