#pragma once

#include "screens/game.h"

namespace kestrand {

// Names every screen of the game with the screen manager.
void registerScreens(Game& game);

}  // namespace kestrand
