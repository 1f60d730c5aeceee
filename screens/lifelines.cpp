#include "screens/lifelines.h"

#include <string>

#include "screens/font_names.h"
#include "screens/question_layout.h"
#include "screens/question_screen.h"
#include "screens/styles.h"

namespace kestrand {

namespace layout = question_layout;

namespace {

constexpr float kSpentAlpha = 0.45f;

struct Looks {
  rt::Image& button;
  rt::Text& count;
};

// One lifeline as it looks: its button in its place and, below it, its count.
Looks addLifeline(const Game& game, rt::Group& view, const LifelineRow& row) {
  const int counter = game.state.lifelinesLeft.at(row.name);
  const auto places = static_cast<int>(lifelineTable().size());
  const float x = layout::lifelineX(game.w, row.place, places);
  const float y = layout::lifelineY(game.h);
  auto& button = view.addImage(row.image, x, y, layout::kLifelineSize, layout::kLifelineSize);
  auto& count =
      view.addText(std::to_string(counter), fonts::kMarkerFelt, 40, x, y + layout::kCountBelow);
  count.color = styles::kLifelineCount;
  // Spent, yet still pressable: at zero it opens the out-of-lifelines prompt.
  if (counter <= 0) button.alpha = count.alpha = kSpentAlpha;
  return {button, count};
}

}  // namespace

Lifelines::Lifelines(Game& game, QuestionScreen& question) : game_(game), question_(question) {}

void Lifelines::show() {
  lifelines_.clear();
  lifelines_.reserve(lifelineTable().size());
  for (const LifelineRow& row : lifelineTable()) {
    const Looks looks = addLifeline(game_, question_.view(), row);
    looks.button.name = row.name;
    looks.count.name = std::string(row.name) + "NumberText";
    looks.count.unread = true;  // the button's name says it
    lifelines_.push_back({&row, looks.button, looks.count, game_.state.lifelinesLeft.at(row.name)});
    nameWithCount(lifelines_.back());
    // Every lifeline acts on touch-down, with a click.
    const std::size_t index = lifelines_.size() - 1;
    question_.tap(looks.button, {.press = [this, index](rt::Node&) { use(lifelines_[index]); }});
  }
}

void Lifelines::addLooks(const Game& game, rt::Group& view) {
  for (const LifelineRow& row : lifelineTable()) addLifeline(game, view, row);
}

void Lifelines::raise() {
  for (Lifeline& lifeline : lifelines_) {
    if (lifeline.button) lifeline.button->toFront();
  }
  for (Lifeline& lifeline : lifelines_) {
    if (lifeline.count) lifeline.count->toFront();
  }
}

// A use is counted, kept in its box and its button taken away before the lifeline acts.
void Lifelines::use(Lifeline& lifeline) {
  const LifelineRow& row = *lifeline.row;
  if (atZero(row)) return;
  int& left = game_.state.lifelinesLeft.at(row.name);
  --left;
  game_.stores.of(row.name).write(left);
  --lifeline.shown;
  if (lifeline.count) lifeline.count->text = std::to_string(lifeline.shown);
  nameWithCount(lifeline);
  lifeline.button->discard();
  row.act({game_, question_});
}

void Lifelines::nameWithCount(const Lifeline& lifeline) const {
  if (lifeline.button) {
    lifeline.button->spokenName = rt::withNumber(game_.tr(lifeline.row->spoken), lifeline.shown);
  }
}

// At zero a lifeline opens the prompt instead, before or after saying so as its row says.
bool Lifelines::atZero(const LifelineRow& row) {
  if (game_.state.lifelinesLeft.at(row.name) > 0) return false;
  if (row.promptFirst) question_.openPrompt();
  game_.console.line("buy now");
  if (!row.promptFirst) question_.openPrompt();
  return true;
}

}  // namespace kestrand
