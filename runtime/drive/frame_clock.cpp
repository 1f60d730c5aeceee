#include "runtime/drive/frame_clock.h"

#include <algorithm>

#include "runtime/loop.h"

namespace rt::drive {
namespace {

// Behind the wall clock by more than this (a slow screenshot, a script read from a terminal),
// the pacing starts afresh rather than rushing through steps to catch up.
constexpr double kMaxLagMs = 100;
constexpr double kRoundingMs = 1e-6;

}  // namespace

FrameClock::FrameClock(Engine& engine, Backend& backend, double timeScale)
    : engine_(engine),
      backend_(backend),
      timeScale_(timeScale > 0 ? timeScale : 0),
      now_(engine.sourceNow()),
      wallDue_(backend.nowMs()) {}

bool FrameClock::pass(double ms) {
  const double end = now_ + ms;
  while (now_ < end) {
    // A remainder left by rounding is no step of its own: wait 1000 takes 30 from any start.
    const double next = end - now_ <= kFrameMs + kRoundingMs ? end : now_ + kFrameMs;
    if (!stepTo(next)) return false;
  }
  return true;
}

bool FrameClock::deliver() {
  if (!backend_.pumpEvents(engine_, 0)) return false;
  engine_.advance(now_);
  return true;
}

bool FrameClock::stepTo(double time) {
  if (timeScale_ > 0) {
    const double wall = backend_.nowMs();
    if (wall - wallDue_ > kMaxLagMs) wallDue_ = wall;
    wallDue_ += (time - now_) / timeScale_;
    if (!pumpUntil(wallDue_)) return false;
  } else if (!backend_.pumpEvents(engine_, 0)) {
    return false;
  }
  now_ = time;
  engine_.advance(now_);
  // Someone may be watching the window; unpaced runs draw only for screenshots.
  if (timeScale_ > 0 && engine_.dirty()) {
    backend_.render(engine_);
    engine_.clearDirty();
  }
  return true;
}

bool FrameClock::pumpUntil(double wallTime) {
  do {
    if (!backend_.pumpEvents(engine_, std::max(0.0, wallTime - backend_.nowMs()))) return false;
  } while (backend_.nowMs() < wallTime);
  return true;
}

}  // namespace rt::drive
