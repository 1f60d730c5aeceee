// The reload screen "sceneRestart": throws every question and the results screen away, shows
// "Loading..." and re-opens the question in `level` from scratch.
#include "screens/reload_screen.h"

#include <string>

#include "game/question_bank.h"
#include "screens/font_names.h"
#include "screens/game_screen.h"
#include "screens/looks.h"
#include "screens/names.h"
#include "screens/styles.h"

namespace kestrand {

namespace {

constexpr double kDelayMs = 400;
constexpr double kFadeMs = 100;

// A question's create() removes this screen. Nothing here touches state.questionCounts, so a
// question already lost still costs its point after the reload.
class ReloadScreen final : public GameScreen {
 public:
  explicit ReloadScreen(Game& game) : GameScreen(game) {}

  void create() override {
    const float w = game_.w, h = game_.h;
    looks::coverArt(view().addImage("env1.jpg", w / 2, h / 2, w, h));
    looks::coverArt(view().addImage("sorvel5.jpg", w / 2, h / 2, w, h)).alpha = 0.2f;
    auto& card =
        view().addRoundRect(w / 2, h / 2 - 32, 500, 100, styles::kCardRadius, styles::kPanel);
    card.alpha = 0.5f;
    looks::frameCard(card);
    auto& loading =
        view().addText(game_.tr("Loading..."), fonts::kChalkduster, 70, w / 2, h / 2 - 35);
    loading.color = styles::kOnPanel;
    // The 500 x 100 card leaves a translation 460 x 90; English stays at size 70.
    looks::fitTranslated(game_, loading, 500 - 40, 100 - 10);
  }

  void willEnter() override {
    rt::ScreenManager& screens = game_.engine.screens();
    // A question's discarded answers and its wasLost_ live in the screen object, so the old one
    // must go for the question to start afresh.
    for (int n = 1; n <= QuestionBank::kSize; ++n) screens.remove(names::question(n));
    screens.remove(names::kResults);
  }

  void enter() override {
    // The question it re-opens, made ready while the card stands.
    if (const std::optional<int> level = levelToReopen()) {
      game_.engine.screens().likelyNext(names::question(*level));
    }
    after(kDelayMs, [this] { reopenQuestion(); });
  }

 private:
  // Empty before a question has been loaded, or for a number outside 1 to kSize, which has no
  // registered screen.
  std::optional<int> levelToReopen() const {
    const std::optional<int> level = game_.state.level;
    if (level && *level >= 1 && *level <= QuestionBank::kSize) return level;
    return std::nullopt;
  }

  // Runs 400 ms after enter() and reads the level again then. Without a usable level it still logs
  // "restart", but the card stays up.
  void reopenQuestion() {
    game_.console.line("restart");
    if (const std::optional<int> level = levelToReopen()) {
      game_.engine.screens().goTo(names::question(*level), {kFadeMs});
    }
  }
};

}  // namespace

std::unique_ptr<rt::Screen> makeReloadScreen(Game& game) {
  return std::make_unique<ReloadScreen>(game);
}

}  // namespace kestrand
