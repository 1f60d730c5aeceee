// A backend with no window for unit tests: a virtual clock, scripted input and counters.
//
// Input is a queue of events, each due at a time on the virtual clock. pumpEvents() moves the
// clock forward as a real wait would (by its timeout, or to the next due event, whichever comes
// first) and delivers what has fallen due. A wait for input with nothing left queued ends the
// run, as closing the window would, so a test never hangs.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/backend.h"

namespace rt {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(Viewport viewport, std::filesystem::path assetsDir);

  void setNow(double ms) { now_ = ms; }
  // Events due at `atMs` on the virtual clock (by default: at once), delivered in push order.
  void pushTouch(TouchPhase phase, float x, float y, double atMs = 0);
  void pushQuit(double atMs = 0);
  // Keys by name, as pressKey takes them; Ctrl+Q quits. Window changes pause and resume.
  void pushKey(std::string_view name, double atMs = 0);
  void pushWindowChange(WindowChange change, double atMs = 0);

  int renders() const { return static_cast<int>(renderTimes_.size()); }
  const std::vector<double>& renderTimes() const { return renderTimes_; }  // clock at each
  const std::vector<double>& timeouts() const { return timeouts_; }        // one per pump

  bool pumpEvents(Engine& engine, double timeoutMs) override;
  void render(Engine& engine) override;
  bool writeScreenshot(Engine& engine, const std::filesystem::path& png) override;
  double nowMs() override { return now_; }
  const Viewport& viewport() const override { return viewport_; }
  TextMetrics& textMetrics() override { return metrics_; }
  const AssetPaths& assets() const override { return assets_; }
  bool pressKey(std::string_view name) override;
  void changeWindow(WindowChange change) override { pushWindowChange(change, now_); }

 private:
  struct Event {
    double at;
    std::function<bool(Engine&)> deliver;  // false: quit
  };

  Viewport viewport_;
  EstimatedTextMetrics metrics_;
  AssetPaths assets_;
  double now_ = 0;
  std::deque<Event> events_;
  std::vector<double> renderTimes_;
  std::vector<double> timeouts_;
  PauseReasons pauseReasons_;
};

}  // namespace rt
