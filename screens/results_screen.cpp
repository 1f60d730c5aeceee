// Placeholder until the screen lands.
#include "screens/results_screen.h"

namespace kestrand {

std::unique_ptr<rt::Screen> makeResultsScreen(Game&) {
  return std::make_unique<rt::Screen>();
}

}  // namespace kestrand
