// The final score: two panels laid over the results screen after the last question, above every
// screen, each discarded by its own buttons.
#pragma once

#include <string_view>

#include "screens/game.h"

namespace kestrand {

// The graded message for a final count; the first threshold that the count reaches applies.
std::string_view gradedMessage(int numberCorrect);  // in English

// Builds `result_group` (shown) and `reward_group` (hidden) in the overlays.
void showFinalScore(Game& game);

}  // namespace kestrand
