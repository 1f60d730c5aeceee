// The pictures of a screen still to come, handed to the engine to decode ahead while the
// current screen is still (the names and boxes the screens themselves draw).
#pragma once

#include <string>
#include <vector>

#include "game/question_bank.h"
#include "runtime/coming_image.h"
#include "screens/lifeline_table.h"
#include "screens/question_layout.h"

namespace kestrand {

// w x h: the content area, which the full-screen art fills.
inline std::vector<rt::ComingImage> questionImages(const QuestionEntry& entry, float w, float h) {
  namespace layout = question_layout;
  constexpr auto cover = rt::ImageFit::Cover;
  const float lifeline = layout::kLifelineSize;
  std::vector<rt::ComingImage> images = {
      {"env1.jpg", w, h, cover},
      {entry.portraitImage, w, h, cover},
      {"template.png", layout::kAnswerWidth, layout::kAnswerHeight}};
  for (const LifelineRow& row : lifelineTable()) images.push_back({row.image, lifeline, lifeline});
  return images;
}

// The results screen's Next button.
inline constexpr float kNextWidth = 420, kNextHeight = 130;

inline std::vector<rt::ComingImage> resultsImages(float w, float h) {
  constexpr auto cover = rt::ImageFit::Cover;
  return {{"env1.jpg", w, h, cover},
          {"sorvel5.jpg", w, h, cover},
          {"next1.png", kNextWidth, kNextHeight}};
}

}  // namespace kestrand
