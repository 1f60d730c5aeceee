// Placeholder until the screen lands.
#include "screens/question_screen.h"

namespace kestrand {

std::unique_ptr<rt::Screen> makeQuestionScreen(Game&, int) {
  return std::make_unique<rt::Screen>();
}

}  // namespace kestrand
