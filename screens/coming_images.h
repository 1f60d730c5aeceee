// The pictures of a screen still to come, handed to the engine to decode ahead while the
// current screen is still (the names the screens themselves draw).
#pragma once

#include <string>
#include <vector>

#include "game/question_bank.h"

namespace kestrand {

inline std::vector<std::string> questionImages(const QuestionEntry& entry) {
  return {"env1.jpg", entry.portraitImage, "template.png", "skips.png", "removes.png", "hints.png"};
}

inline std::vector<std::string> resultsImages() {
  return {"env1.jpg", "sorvel5.jpg", "next1.png"};
}

}  // namespace kestrand
