// The one record of game progress, shared by every screen for the life of the process.
#pragma once

#include <optional>

namespace kestrand {

struct GameState {
  std::optional<int> level;  // the question screen most recently loaded; unset until then
  int numberCorrect = 0;
  bool isCorrect = true;
  int Skips = 0;
  int Removes = 0;
  int Hints = 0;
};

}  // namespace kestrand
