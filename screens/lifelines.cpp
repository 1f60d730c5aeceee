#include "screens/lifelines.h"

#include <string>

#include "screens/font_names.h"
#include "screens/looks.h"
#include "screens/question_layout.h"
#include "screens/question_screen.h"

namespace kestrand {

namespace layout = question_layout;

namespace {

// Bright over the wrong-answer overlay and readable on the stage floor.
constexpr rt::Color kCountColor{1, 1, 1, 1};
constexpr float kSpentAlpha = 0.45f;

struct Looks {
  rt::Image& button;
  rt::Text& count;
};

// One lifeline as it looks: its button and, below it, its count.
Looks addLifeline(const Game& game, rt::Group& view, const char* image, float x, int counter) {
  const float y = layout::lifelineY(game.h);
  auto& button = view.addImage(image, x, y, layout::kLifelineSize, layout::kLifelineSize);
  auto& count =
      view.addText(std::to_string(counter), fonts::kMarkerFelt, 40, x, y + layout::kCountBelow);
  count.color = kCountColor;
  // Spent, yet still pressable: at zero it opens the out-of-lifelines prompt.
  if (counter <= 0) button.alpha = count.alpha = kSpentAlpha;
  return {button, count};
}

float lifelineX(const Game& game, int column) {
  return game.w / 2 + layout::kLifelineSpacing * static_cast<float>(column - 1);
}

}  // namespace

Lifelines::Lifelines(Game& game, QuestionScreen& question) : game_(game), question_(question) {}

void Lifelines::show() {
  skip_ = make("skip", "skips.png", 0, game_.state.skipsLeft, &Lifelines::skip);
  remove_ = make("remove", "removes.png", 1, game_.state.removesLeft, &Lifelines::remove);
  hint_ = make("hint", "hints.png", 2, game_.state.hintsLeft, &Lifelines::hint);
}

void Lifelines::addLooks(const Game& game, rt::Group& view) {
  addLifeline(game, view, "skips.png", lifelineX(game, 0), game.state.skipsLeft);
  addLifeline(game, view, "removes.png", lifelineX(game, 1), game.state.removesLeft);
  addLifeline(game, view, "hints.png", lifelineX(game, 2), game.state.hintsLeft);
}

Lifelines::Lifeline Lifelines::make(const char* name, const char* image, int column, int counter,
                                    void (Lifelines::*use)()) {
  const Looks looks =
      addLifeline(game_, question_.view(), image, lifelineX(game_, column), counter);
  Lifeline lifeline;
  lifeline.shown = counter;
  looks.button.name = name;
  // Every lifeline acts on touch-down, with a click.
  question_.tap(looks.button, {.press = [this, use](rt::Node&) { (this->*use)(); }});
  lifeline.button = looks.button;
  looks.count.name = std::string(name) + "NumberText";
  lifeline.count = looks.count;
  return lifeline;
}

void Lifelines::raise() {
  for (Lifeline* lifeline : {&skip_, &remove_, &hint_}) {
    if (lifeline->button) lifeline->button->toFront();
  }
  for (Lifeline* lifeline : {&skip_, &remove_, &hint_}) {
    if (lifeline->count) lifeline->count->toFront();
  }
}

void Lifelines::lowerShown(Lifeline& lifeline) {
  --lifeline.shown;
  if (lifeline.count) lifeline.count->text = std::to_string(lifeline.shown);
}

void Lifelines::skip() {
  if (atZero(game_.state.skipsLeft, false)) return;
  GameState& state = game_.state;
  --state.skipsLeft;
  // NOTE: the change of screen happens after this handler returns, so the rest still acts on
  // this screen and the store write is never lost.
  game_.engine.screens().goTo("next");
  game_.stores.skips.write(state.skipsLeft);
  lowerShown(skip_);
  skip_.button->discard();
}

void Lifelines::remove() {
  if (atZero(game_.state.removesLeft, false)) return;
  GameState& state = game_.state;
  question_.removeAnswer(question_.entry().removedAnswer);
  --state.removesLeft;
  game_.stores.removes.write(state.removesLeft);
  remove_.button->discard();
  lowerShown(remove_);
  if (question_.wasLost()) question_.reopen();
}

void Lifelines::hint() {
  if (atZero(game_.state.hintsLeft, true)) return;
  GameState& state = game_.state;
  --state.hintsLeft;
  game_.stores.hints.write(state.hintsLeft);
  hint_.button->discard();
  lowerShown(hint_);

  const QuestionEntry& entry = question_.entry();
  auto& text = question_.view().addText(entry.hintText, fonts::kMarkerFelt, 40, game_.w / 2,
                                        game_.h / 4 + static_cast<float>(entry.hintOffsetY));
  text.color = {0, 0, 0, 1};
  // On a light pill, readable over any part of the portrait.
  text.backdrop = {1, 1, 1, 0.8f};
  text.backdropPadding = 8;
  looks::fitTranslated(game_, text, game_.w - 40, 60);
  if (question_.wasLost()) question_.reopen();
}

// At zero a lifeline opens the prompt instead; skip and remove report before opening it, hint
// after it.
bool Lifelines::atZero(int counter, bool promptFirst) {
  if (counter > 0) return false;
  if (promptFirst) question_.openPrompt();
  game_.console.line("buy now");
  if (!promptFirst) question_.openPrompt();
  return true;
}

}  // namespace kestrand
