#pragma once

#include <memory>

#include "runtime/coming_screen.h"
#include "runtime/screen.h"
#include "screens/game.h"

namespace kestrand {

std::unique_ptr<rt::Screen> makeResultsScreen(Game& game);
// The results' next visit as its first frames will most likely show it, for the engine to make
// ready ahead.
rt::ComingScreen comingResults(const Game& game);

}  // namespace kestrand
