// What the loop needs from a platform: input, a clock, drawing. The SDL backend is one; the
// headless one used by tests is another.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/asset_paths.h"
#include "runtime/engine.h"
#include "runtime/text_metrics.h"
#include "runtime/viewport.h"
#include "runtime/window_change.h"

namespace rt {

class Backend {
 public:
  virtual ~Backend() = default;
  // Waits up to timeoutMs (0: not at all, below 0: until something arrives) for input and feeds
  // it to the engine as touches in content units. False once the user has asked to quit.
  virtual bool pumpEvents(Engine& engine, double timeoutMs) = 0;
  virtual void render(Engine& engine) = 0;  // draws engine.root() and shows it
  virtual bool writeScreenshot(Engine& engine, const std::filesystem::path& png) = 0;
  virtual double nowMs() = 0;  // monotonic wall clock
  // How early a wait for a frame may end: a frame due within this much counts as on time (and
  // keeps its place in the frame rate). A millisecond, for waits rounded to whole ones.
  virtual double earlyWakeMs() const { return 1; }
  virtual const Viewport& viewport() const = 0;
  virtual TextMetrics& textMetrics() = 0;
  virtual const AssetPaths& assets() const = 0;
  // The name of what draws the picture ("software", "opengl", ...); empty: nothing draws.
  virtual std::string rendererName() const { return {}; }
  // An automation run has ended (any way but a crash); `engine` is still as the run left it.
  virtual void scriptEnded(Engine& /*engine*/) {}

  // For automation: a key pressed and released (named as SDL names keys, optionally behind
  // "Ctrl+", "Alt+" or "Shift+"), or a change to the window, sent down the same event path as
  // the user's own and delivered by the next pumpEvents. False for a key name it does not know.
  virtual bool pressKey(std::string_view name) = 0;
  virtual void changeWindow(WindowChange change) = 0;
  // For automation: a virtual game controller attached, detached or pressed (see the drive's
  // "pad" command), through the same path as a real pad. Empty when done, else why not.
  virtual std::string pad(std::string_view /*action*/) { return "no game controllers here"; }
  // A change to the window asked for (full screen) has not reached it yet: automation waits
  // for it before the screen counts as settled.
  virtual bool windowChanging() { return false; }
};

}  // namespace rt
