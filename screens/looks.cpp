/*
 * Restyles nodes the caller has already added; the fitting functions change a text's scale only,
 * leaving its font size alone.
 */
#include "screens/looks.h"

#include <algorithm>

namespace kestrand::looks {

void outlineLabel(rt::Text& label) {
  label.outline = 3;
  label.outlineColor = {1, 1, 1, 1};
}

void frameCard(rt::RoundRect& card) {
  card.borderWidth = 6;
  card.borderColor = {0.95f, 0.76f, 0.31f, 1};
}

void shrinkToFit(const Game& game, rt::Text& text, float width, float height) {
  const rt::Size size = game.measure(text);
  // An empty box would divide by zero below, so the scale stays as it was.
  if (size.width <= 0 || size.height <= 0) return;
  const float scale = std::min({1.0f, width / size.width, height / size.height});
  // A 1000 x 50 text in 500 x 100 gets min(1, 0.5, 2) = 0.5.
  text.scaleX = text.scaleY = std::max(scale, 0.1f);
}

void fitTranslated(const Game& game, rt::Text& text, float width, float height) {
  if (!game.english()) shrinkToFit(game, text, width, height);
}

}  // namespace kestrand::looks
