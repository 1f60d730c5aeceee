// Automation: a script of taps, waits and expectations run on the game, with a virtual clock.
#pragma once

#include <istream>

#include "runtime/backend.h"
#include "runtime/engine.h"

namespace rt::drive {

struct Options {
  double timeScale = 1;  // game time per wall time; 0: as fast as it can
};

// Starts once the first screen has been entered and runs the script's commands in order, each
// once the previous one has settled. Returns the exit status: 0 when the script ends, says quit
// or the user closes the window; 1 on a failed line, after "drive line N: <what>" on
// stderr. Quiet on success.
int runScript(Engine& engine, Backend& backend, std::istream& script, const Options& options);

}  // namespace rt::drive
