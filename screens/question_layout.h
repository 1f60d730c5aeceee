// Where the parts of a question screen stand, from the content height (1200 to 1600 units): the
// question above the hint line at h/4 + hintOffsetY, the answers below it, the lifelines last.
#pragma once

namespace kestrand::question_layout {

inline constexpr float kSlotSpacing = 150;
inline constexpr float kAnswerWidth = 700, kAnswerHeight = 100;
inline constexpr float kLifelineSize = 100;
inline constexpr float kLifelineSpacing = 250;  // between two buttons' centres, room allowing
inline constexpr float kLifelineMargin = 40;    // the least room beside the outer buttons
inline constexpr float kCountBelow = 80;        // from a button's centre to its count's

// The centre of a question `height` units tall: mid-way down to the hint line, but never so high
// that it runs into the progress label.
inline float questionY(float h, float height) {
  constexpr float kTop = 50;
  const float centred = h / 8 + 55;
  return centred - height / 2 < kTop ? kTop + height / 2 : centred;
}
inline float answerY(float h, int slot) {
  return h / 4 + 195 + kSlotSpacing * static_cast<float>(slot - 1);
}
// The centre of the lifeline in `place` (0 at the left) of `count`, spread evenly about the
// middle of a screen `w` units wide: as far apart as kLifelineSpacing, closer where they would
// not fit.
inline float lifelineX(float w, int place, int count) {
  if (count <= 1) return w / 2;
  const float fits = (w - kLifelineSize - 2 * kLifelineMargin) / static_cast<float>(count - 1);
  const float spacing = fits < kLifelineSpacing ? fits : kLifelineSpacing;
  return w / 2 + spacing * (static_cast<float>(place) - static_cast<float>(count - 1) / 2);
}
inline float lifelineY(float h) {
  return answerY(h, 4) + 125;
}
// In the lower half: between the second and third answers, or on the tallest screens, whose
// answers stand higher, between the third and fourth.
inline float lostTextY(float h) {
  const float between2and3 = (answerY(h, 2) + answerY(h, 3)) / 2;
  return between2and3 > h / 2 ? between2and3 : (answerY(h, 3) + answerY(h, 4)) / 2;
}

}  // namespace kestrand::question_layout
