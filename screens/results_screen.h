#pragma once

#include <memory>

#include "app/game.h"
#include "runtime/screen.h"

namespace kestrand {

std::unique_ptr<rt::Screen> makeResultsScreen(Game& game);

}  // namespace kestrand
