#include "screens/lifeline_table.h"

#include <array>

#include "runtime/catalogue.h"

#include "screens/lifeline_actions.h"

namespace kestrand {
namespace {

namespace act = lifeline_actions;

// clang-format off
constexpr std::array kRows = {
//            name      image          box        per game  refill  key  pad button       prompt first  action       place  spoken
  LifelineRow{"skip",   "skips.png",   "skips",   10,       5,      's', "x",             false,        act::skip,   0,     rt::N_("Skip, %d left").data()},
  LifelineRow{"remove", "removes.png", "removes", 10,       5,      'r', "y",             false,        act::remove, 1,     rt::N_("Remove, %d left").data()},
  LifelineRow{"hint",   "hints.png",   "hints",   50,       5,      'h', "rightshoulder", true,         act::hint,   2,     rt::N_("Hint, %d left").data()},
};
// clang-format on

}  // namespace

std::span<const LifelineRow> lifelineTable() {
  return kRows;
}

}  // namespace kestrand
