// Placeholder until the screen lands.
#include "screens/reload_screen.h"

namespace kestrand {

std::unique_ptr<rt::Screen> makeReloadScreen(Game&) {
  return std::make_unique<rt::Screen>();
}

}  // namespace kestrand
