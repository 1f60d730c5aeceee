#include "screens/register_screens.h"

#include <string>

#include "game/question_bank.h"
#include "screens/names.h"
#include "screens/question_screen.h"
#include "screens/reload_screen.h"
#include "screens/results_screen.h"
#include "screens/title_screen.h"

namespace kestrand {

void registerScreens(Game& game, RewardPrompt& prompt) {
  rt::ScreenManager& screens = game.engine.screens();
  screens.add(names::kTitle, [&game] { return makeTitleScreen(game); });
  for (int number = 1; number <= QuestionBank::kSize; ++number) {
    screens.add(names::question(number),
                [&game, &prompt, number] { return makeQuestionScreen(game, prompt, number); });
  }
  // The results and reload screens carry on from the question last loaded; before there is one
  // they would wait for ever, so an outside driver is told so instead.
  const auto afterAQuestion = [&game] {
    return game.state.level ? std::string() : std::string("no question has been loaded yet");
  };
  screens.add(
      names::kResults, [&game] { return makeResultsScreen(game); }, afterAQuestion);
  screens.add(
      names::kReload, [&game] { return makeReloadScreen(game); }, afterAQuestion);
}

}  // namespace kestrand
