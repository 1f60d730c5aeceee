/*
 * Declares the factory that builds the results screen for a game.
 */
#pragma once

#include <memory>

#include "runtime/screen.h"
#include "screens/game.h"

namespace kestrand {

std::unique_ptr<rt::Screen> makeResultsScreen(Game& game);

}  // namespace kestrand
