#pragma once

#include "screens/game.h"
#include "screens/reward_prompt.h"

namespace kestrand {

// Names every screen of the game with the screen manager; the question screens open `prompt`.
void registerScreens(Game& game, RewardPrompt& prompt);

}  // namespace kestrand
