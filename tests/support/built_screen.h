// A screen whose create step is the test's own function, for tests of the runtime's mechanics,
// and a fixture that shows one such screen at the game's content size over the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "runtime/engine.h"
#include "tests/support/headless_backend.h"

namespace testing_support {

class BuiltScreen : public rt::Screen {
 public:
  explicit BuiltScreen(std::function<void(rt::Screen&)> build) : build_(std::move(build)) {}
  void create() override { build_(*this); }

 private:
  std::function<void(rt::Screen&)> build_;
};

// Registers `build` as the screen "only" and goes to it.
inline void showOnly(rt::Engine& engine, const std::function<void(rt::Screen&)>& build) {
  engine.screens().add("only", [build] { return std::make_unique<BuiltScreen>(build); });
  engine.run([&] { engine.screens().goTo("only"); });
}

class OneScreenTest : public testing::Test {
 protected:
  rt::Engine engine{800, 1423};
  rt::HeadlessBackend backend{rt::Viewport::fit(800, 1423, 1080, 1920), testing::TempDir()};

  void show(const std::function<void(rt::Screen&)>& build) { showOnly(engine, build); }
};

}  // namespace testing_support
