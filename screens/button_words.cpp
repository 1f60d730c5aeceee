/*
 * Puts a translated word over a button's wordless art. Measures are kept in the art's own pixels,
 * and wordOnButton scales them to the button as drawn.
 */
#include "screens/button_words.h"

#include <string>

#include "runtime/catalogue.h"
#include "screens/font_names.h"
#include "screens/looks.h"

namespace kestrand {

namespace {
constexpr rt::Color kCream{1.0f, 0.953f, 0.863f, 1};  // the art's #FFF3DC
constexpr rt::Color kInk{0.169f, 0.106f, 0.29f, 1};   // the art's #2B1B4A
}  // namespace

const ButtonWord kStartWord{rt::N_("Start"), 400, 100, 64, 0, -3.5f, 320, kCream, 4.5f};
const ButtonWord kNextWord{rt::N_("Next"), 420, 130, 72, -30, -3, 205, kCream, 5};
const ButtonWord kReviewWord{rt::N_("Rate & Review"), 420, 100, 42, 0, -3, 260, kInk, 0};

rt::Text* wordOnButton(const Game& game, rt::Group& parent, rt::Image& button,
                       const ButtonWord& word) {
  if (game.english()) return nullptr;
  const std::string file = button.file;
  // "next1.png" becomes "next1-plain.png". The name needs a dot, or substr throws, and a second
  // call would add the suffix again.
  button.file = file.substr(0, file.rfind('.')) + "-plain" + file.substr(file.rfind('.'));
  // Each axis has its own factor: Next drawn at 210 by 130 gives sx 0.5 and sy 1, so its room is
  // 102.5 while its lettering stays at 72.
  const float sx = button.width / word.artWidth, sy = button.height / word.artHeight;
  auto& text = parent.addText(game.tr(word.word), fonts::kMarkerFelt, word.size * sy,
                              button.x + word.dx * sx, button.y + word.dy * sy);
  text.name = button.name + "Word";
  text.color = word.fill;
  if (word.outline > 0) {
    text.outline = word.outline * sy;
    text.outlineColor = kInk;
  }
  looks::shrinkToFit(game, text, word.room * sx, button.height * 0.8f);
  return &text;
}

}  // namespace kestrand
