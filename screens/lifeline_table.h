// The lifelines, one row each: everything the game knows of a lifeline is in its row, and every
// screen, start-up, the prompt, the keys and the coming images read it from here. Adding a
// lifeline is a row, its action (lifeline_actions.cpp) and its art.
#pragma once

#include <span>
#include <string_view>

namespace kestrand {

class QuestionScreen;
struct Game;

// What a lifeline's action acts on: the question screen on show and the game.
struct LifelineUse {
  Game& game;
  QuestionScreen& question;
};

struct LifelineRow {
  const char* name;   // its button's named reference; its count is "<name>NumberText"
  const char* image;  // its button's art
  const char* box;    // the box its counter outlasts a game in (also the box's key)
  int perGame;        // what every title screen sets the counter to
  int refill;         // what the out-of-lifelines prompt's Play sets it to
  char key;           // the letter that presses it
  // The game controller button that presses it, by SDL's name for it.
  const char* padButton;
  // At zero it opens the prompt instead: before saying "buy now" when true, after when false.
  bool promptFirst;
  // What a use does once it is counted, stored and its button gone.
  void (*act)(const LifelineUse& use);
  int place;  // in the row under the answers, from 0 at the left
  // What assistive technology calls its button, with the count left ("Skip, 9 left").
  const char* spoken;
};

// In the order their boxes are read at start-up.
std::span<const LifelineRow> lifelineTable();

}  // namespace kestrand
