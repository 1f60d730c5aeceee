// For the SDL backend's tests: a screen still to come handed to the engine as the game's screens
// hand theirs: a registered screen whose preview it is, named as the one likely next.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "runtime/engine.h"

namespace testing_support {

// A screen whose preview is `preview`'s.
class ComingOnly : public rt::Screen {
 public:
  explicit ComingOnly(rt::ScreenManager::Preview preview) : preview_(std::move(preview)) {}
  rt::ComingScreen preview() const override { return preview_(); }

 private:
  rt::ScreenManager::Preview preview_;
};

// Each call another screen, as each of the game's calls is another visit.
inline void expectNext(rt::Engine& engine, rt::ScreenManager::Preview preview) {
  static int screens = 0;
  const std::string name = "coming" + std::to_string(++screens);
  engine.screens().add(
      name, [preview = std::move(preview)] { return std::make_unique<ComingOnly>(preview); });
  engine.screens().likelyNext(name);
}

inline void expectNext(rt::Engine& engine, rt::ComingScreen screen) {
  expectNext(engine, [screen = std::move(screen)] { return screen; });
}

}  // namespace testing_support
