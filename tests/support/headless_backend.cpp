/*
 * Turns scripted input into closures that act on the engine, queued with a due time and run by
 * pumpEvents(). A closure returning false ends the pump at once, leaving later events queued.
 * Rendering only logs the virtual clock, so tests can check when frames were asked for.
 */
#include "tests/support/headless_backend.h"

#include <algorithm>
#include <utility>

#include "runtime/diag.h"

namespace rt {

HeadlessBackend::HeadlessBackend(Viewport viewport, std::filesystem::path assetsDir)
    : viewport_(viewport), assets_(std::move(assetsDir)) {}

void HeadlessBackend::pushTouch(TouchPhase phase, float x, float y, double atMs) {
  events_.push_back({atMs, [phase, x, y](Engine& engine) {
                       engine.touch(phase, x, y);
                       return true;
                     }});
}

void HeadlessBackend::pushQuit(double atMs) {
  events_.push_back({atMs, [](Engine&) { return false; }});
}

void HeadlessBackend::pushKey(std::string_view name, double atMs) {
  const KeyChord chord = splitChord(name);
  KeyPress press = keyFromName(chord.name);
  press.shift = chord.shift;
  press.ctrl = chord.ctrl;
  press.alt = chord.alt;
  events_.push_back({atMs, [press](Engine& engine) {
                       // Ctrl+Q ends the run here, so the engine never sees that key.
                       if (press.ctrl && press.key == Key::Character && press.character == 'q') {
                         return false;
                       }
                       engine.key(press);
                       return !engine.quitRequested();
                     }});
}

void HeadlessBackend::pushWindowChange(WindowChange change, double atMs) {
  // Pause reasons are updated on delivery, not on push, so they follow the clock. The closure
  // holds `this`, so the backend must stay in place while it is queued.
  events_.push_back({atMs, [this, change](Engine& engine) {
                       switch (pauseReasons_.apply(change)) {
                         case PauseReasons::Turn::Pause:
                           engine.pause();
                           break;
                         case PauseReasons::Turn::Resume:
                           engine.resume();
                           break;
                         case PauseReasons::Turn::None:
                           break;
                       }
                       return true;
                     }});
}

bool HeadlessBackend::pressKey(std::string_view name) {
  if (splitChord(name).name.empty()) return false;
  // Queued behind earlier events, so true means accepted, not yet handled.
  pushKey(name, now_);
  return true;
}

bool HeadlessBackend::pumpEvents(Engine& engine, double timeoutMs) {
  timeouts_.push_back(timeoutMs);
  if (engine.quitRequested()) return false;
  // Only the front is checked: an event due at 50 pushed after one due at 100 waits until 100. A
  // negative timeout waits without limit.
  if (events_.empty() || (timeoutMs >= 0 && events_.front().at > now_ + timeoutMs)) {
    if (timeoutMs < 0) return false;  // nothing will ever arrive
    now_ += timeoutMs;
    return true;
  }
  // With the clock at 32, a timeout of 16 and an event due at 40, the clock stops at 40, not 48.
  // The max keeps an overdue event from turning it back.
  now_ = std::max(now_, events_.front().at);
  while (!events_.empty() && events_.front().at <= now_) {
    // Copied and popped before delivery, so the handler can queue more; one due by now runs in
    // this same loop.
    const Event event = events_.front();
    events_.pop_front();
    if (!event.deliver(engine)) return false;
  }
  return !engine.quitRequested();
}

void HeadlessBackend::render(Engine&) {
  renderTimes_.push_back(now_);
}

bool HeadlessBackend::writeScreenshot(Engine&, const std::filesystem::path& png) {
  diag("cannot write " + png.string() + ": the headless backend has no renderer");
  return false;
}

}  // namespace rt
