// The words on Start, Next and Rate & Review. Their English art carries the word itself, so an
// English game shows the art alone; another language shows the art without its word
// ("<name>-plain.png") and the translated word as text over it, shrunk to fit the art's face.
#pragma once

#include <string_view>

#include "runtime/node.h"
#include "screens/game.h"

namespace kestrand {

struct ButtonWord {
  std::string_view word;  // the English word, as the art spells it
  float artWidth, artHeight;
  float size;    // the art's own lettering, in art pixels
  float dx, dy;  // the word's centre from the art's centre, in art pixels
  float room;    // the width the word may take, in art pixels
  rt::Color fill;
  float outline;  // the lettering's rim, in art pixels (0: none)
};

extern const ButtonWord kStartWord;
extern const ButtonWord kNextWord;
extern const ButtonWord kReviewWord;

// In a language other than English: swaps `button`'s art for its plain one and lays the word
// over it in `parent` (above what is there), returned; in English nothing, and null.
rt::Text* wordOnButton(const Game& game, rt::Group& parent, rt::Image& button,
                       const ButtonWord& word);

}  // namespace kestrand
