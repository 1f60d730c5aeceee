#include "screens/lifeline_table.h"

#include <array>

#include "screens/lifeline_actions.h"

namespace kestrand {
namespace {

namespace act = lifeline_actions;

// clang-format off
constexpr std::array kRows = {
//            name      image          box        per game  refill  key  pad button       prompt first  action       place
  LifelineRow{"skip",   "skips.png",   "skips",   10,       5,      's', "x",             false,        act::skip,   0},
  LifelineRow{"remove", "removes.png", "removes", 10,       5,      'r', "y",             false,        act::remove, 1},
  LifelineRow{"hint",   "hints.png",   "hints",   50,       5,      'h', "rightshoulder", true,         act::hint,   2},
};
// clang-format on

}  // namespace

std::span<const LifelineRow> lifelineTable() {
  return kRows;
}

}  // namespace kestrand
