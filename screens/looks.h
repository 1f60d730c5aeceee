// The game's drawing style, shared by the screens: how full-screen art fills any screen shape,
// how labels stay readable on every tint, how cards are framed and how a text too large for
// its room is shrunk. Looks only: no position, size, colour or text of a layout changes here.
#pragma once

#include "runtime/node.h"
#include "screens/game.h"

namespace kestrand::looks {

// The art's own shape is kept on every screen: scaled evenly and cropped about its centre.
inline rt::Image& coverArt(rt::Image& art) {
  art.fit = rt::ImageFit::Cover;
  return art;
}

// A label readable on the white plate as on the red and green tints.
void outlineLabel(rt::Text& label);

// A card's frame: the warm rim of the buttons' family around a dark panel.
void frameCard(rt::RoundRect& card);

// Scales `text` down, evenly, until its box fits `width` x `height`; never up.
void shrinkToFit(const Game& game, rt::Text& text, float width, float height);

// The same for a translated text: English keeps the sizes its layout was made for.
void fitTranslated(const Game& game, rt::Text& text, float width, float height);

}  // namespace kestrand::looks
