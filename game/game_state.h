// The one record of game progress, shared by every screen for the life of the process.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace kestrand {

struct GameState {
  std::optional<int> level;  // the question screen most recently loaded; unset until then
  int numberCorrect = 0;     // questions counted so far in this game
  // The question just left counts: no wrong answer was released on its visit. The results screen
  // reads it, then sets it back.
  bool questionCounts = true;
  // The lifelines left in this game, by the lifeline's name (its row of the lifeline table).
  std::map<std::string, int, std::less<>> lifelinesLeft;
};

}  // namespace kestrand
