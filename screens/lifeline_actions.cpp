#include "screens/lifeline_actions.h"

#include "screens/font_names.h"
#include "screens/game.h"
#include "screens/looks.h"
#include "screens/names.h"
#include "screens/question_screen.h"
#include "screens/styles.h"

namespace kestrand::lifeline_actions {

void skip(const LifelineUse& use) {
  // NOTE: the change of screen happens after the press's handler returns, so what the press
  // does after this still acts on this screen.
  use.game.engine.screens().goTo(names::kResults);
}

void remove(const LifelineUse& use) {
  use.question.removeAnswer(use.question.entry().removedAnswer);
  if (use.question.wasLost()) use.question.reopen();
}

void hint(const LifelineUse& use) {
  Game& game = use.game;
  const QuestionEntry& entry = use.question.entry();
  auto& text = use.question.view().addText(entry.hintText, fonts::kMarkerFelt, 40, game.w / 2,
                                           game.h / 4 + static_cast<float>(entry.hintOffsetY));
  text.color = styles::kHintText;
  text.backdrop = styles::kHintBackdrop;
  text.backdropPadding = 8;
  looks::fitTranslated(game, text, game.w - 40, 60);
  game.engine.announce(game.tr("Hint:") + " " + text.text);
  if (use.question.wasLost()) use.question.reopen();
}

}  // namespace kestrand::lifeline_actions
