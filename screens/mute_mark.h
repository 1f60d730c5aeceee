// The small speaker mark the title screen shows while all sound is off.
#pragma once

#include "screens/game.h"

namespace kestrand {

// Adds the mark to the title's view, or takes it away, to match the sound.
void showMuteMark(Game& game, rt::Group& titleView);

}  // namespace kestrand
