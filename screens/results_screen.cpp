// The results screen "next": counts the question just left, cheers or quips, shows the score and
// slides in Next, which leads to the following question or, after the last, the final score.
#include "screens/results_screen.h"

#include <string>

#include "game/question_bank.h"
#include "screens/button_words.h"
#include "screens/cheers.h"
#include "screens/final_score.h"
#include "screens/font_names.h"
#include "screens/game_screen.h"
#include "screens/looks.h"
#include "screens/names.h"
#include "screens/panel.h"
#include "screens/styles.h"

namespace kestrand {

namespace {

constexpr int kCheerChannel = 16;
constexpr float kNextWidth = 420, kNextHeight = 130;
constexpr float kPanelMargin = 30;

bool showsAdvertAfter(int level) {
  return level == 8 || level == 16 || level == 24 || level == 32 || level == 40;
}

// What every visit shows first, also for a visit still to come: the stage, the crowd over it
// and the framed panel the texts stand on.
void addBackdrop(const Game& game, rt::Group& visit) {
  const float w = game.w, h = game.h;
  looks::coverArt(visit.addImage("env1.jpg", w / 2, h / 2, w, h));
  looks::coverArt(visit.addImage("sorvel5.jpg", w / 2, h / 2, w, h)).alpha = 0.4f;
  auto& panel =
      visit.addRoundRect(w / 2, h / 2, w - 100, h - 40, styles::kPanelRadius, styles::kPanel);
  panel.alpha = 0.5f;
  looks::frameCard(panel);
}

float messageY(const Game& game) {
  return game.h * 0.27f;
}

// The largest a translated cheer is drawn, before it is fitted to the panel.
constexpr float kTranslatedCheerSize = 75;

rt::Text& addCheer(const Game& game, rt::Group& visit, const Cheer& cheer) {
  // The table's sizes fit each English phrase; a translation is sized by measuring it alone.
  const float size = game.english() ? cheer.size : kTranslatedCheerSize;
  auto& text =
      visit.addText(game.tr(cheer.phrase), fonts::kChalkduster, size, game.w / 2, messageY(game));
  text.color = styles::kOnPanel;
  // The widest cheers are shrunk to the panel, inside its margins.
  looks::shrinkToFit(game, text, game.w - 100 - 2 * kPanelMargin, text.size * 2);
  return text;
}

const Cheer& drawCheer(rt::Random& random) {
  return kCheers[random.range(1, kCheerCount) - 1];
}

rt::Text& addScore(const Game& game, rt::Group& visit, int correct) {
  auto& score = visit.addText(rt::withNumber(game.tr(rt::N_("%d /50 Correct")), correct),
                              fonts::kArial, 65, game.w / 2, game.h * 0.46f);
  score.color = styles::kOnPanel;
  looks::fitTranslated(game, score, game.w - 100 - 2 * kPanelMargin, 100);
  return score;
}

class ResultsScreen final : public GameScreen {
 public:
  explicit ResultsScreen(Game& game) : GameScreen(game) {}

  void create() override { game_.native.setImmersiveSticky(); }
  rt::ComingScreen preview() const override;

  void enter() override {
    rt::ScreenManager& screens = game_.engine.screens();
    for (int n = 1; n <= QuestionBank::kSize; ++n) screens.remove(names::question(n));
    if (showsAdvertAfter(level())) game_.ads.show();
    if (level() >= 1 && level() < QuestionBank::kSize) {
      screens.likelyNext(names::question(level() + 1));
    }

    // NOTE: the screen stays loaded across visits, so everything a visit shows or starts hangs
    // off this panel: the exit empties the view, and the visit's timer and move die with it.
    Panel& visit = view().add<Panel>(game_);
    const float w = game_.w;
    addBackdrop(game_, visit);

    GameState& state = game_.state;
    std::string message;
    if (state.questionCounts) {
      ++state.numberCorrect;
      message = showCheer(visit);
    } else {
      message = showQuip(visit);
    }
    state.questionCounts = true;

    rt::Text& score = addScore(game_, visit, state.numberCorrect);
    score.name = names::kScore;
    game_.engine.announce(score.text + "\n" + message);

    auto& next =
        visit.addImage("next1.png", -400 + kNextWidth / 2, nextY(), kNextWidth, kNextHeight);
    next.name = names::kNext;
    next.spokenName = game_.tr(kNextWord.word);
    next.pressedScale = kPressGrowth;
    next.enabled = false;
    rt::Ref<rt::Image> nextRef(next);
    visit.tap(next, {.release = [this, nextRef] {
                nextRef->enabled = false;
                goOn();
              }});
    // The word on Next (other languages) slides with it and, when its slide is cut short,
    // stops where the button does.
    rt::Ref<rt::Text> word;
    if (rt::Text* label = wordOnButton(game_, visit, next, kNextWord)) {
      word = rt::Ref<rt::Text>(*label);
      game_.engine.scheduler().moveTo(*label, w / 2 + (label->x - next.x), label->y, 1000);
    }
    game_.engine.scheduler().moveTo(next, w / 2, next.y, 1000, [this, nextRef, word] {
      if (nextRef) nextRef->enabled = true;
      if (word) game_.engine.scheduler().finish(*word, [](const auto& action) { action(); });
    });
  }

  void exit() override {
    game_.audio.rewind(kCheerChannel);
    game_.audio.stop(kCheerChannel);
    view().clear();
  }

 private:
  int level() const { return game_.state.level.value_or(0); }
  float nextY() const { return game_.h - 40 - kNextHeight / 2 - 30; }

  std::string showCheer(Panel& visit) {
    visit.after(100, [this] { playCheers(); });
    rt::Text& cheer = addCheer(game_, visit, drawCheer(game_.random));
    cheer.name = names::kCheer;
    return cheer.text;
  }

  void playCheers() {
    game_.audio.setVolume(kCheerChannel, 0.2f);
    game_.audio.play(game_.sounds.cheers, kCheerChannel, 0, 4000);
    game_.audio.fadeOut(kCheerChannel, 4000);
  }

  std::string showQuip(Panel& visit) {
    const std::string_view quip = kQuips[game_.random.range(1, kQuipCount) - 1];
    auto& text = visit.addText(game_.tr(quip), fonts::kArial, 60, game_.w / 2, messageY(game_));
    text.name = names::kQuip;
    text.wrapWidth = 650;
    text.align = rt::TextAlign::Center;
    text.color = styles::kOnPanel;
    looks::fitTranslated(game_, text, game_.w - 100 - 2 * kPanelMargin,
                         game_.h * 0.46f - messageY(game_) - 60);
    return text.text;
  }

  // The following question, or after the last one the final score.
  void goOn() {
    if (level() >= 1 && level() < QuestionBank::kSize) {
      game_.engine.screens().goTo(names::question(level() + 1), {500});
    } else if (level() == QuestionBank::kSize) {
      showFinalScore(game_);
    }
  }
};

// As after a question that counts, with the cheer the next draw would pick (from a copy of the
// random source: nothing is drawn from it).
rt::ComingScreen ResultsScreen::preview() const {
  auto still = std::make_shared<rt::Group>();
  addBackdrop(game_, *still);
  auto entered = std::make_shared<rt::Group>();
  rt::Random next = game_.random;
  addCheer(game_, *entered, drawCheer(next));
  addScore(game_, *entered, game_.state.numberCorrect + 1);
  return {std::move(still), std::move(entered)};
}

}  // namespace

std::unique_ptr<rt::Screen> makeResultsScreen(Game& game) {
  return std::make_unique<ResultsScreen>(game);
}

}  // namespace kestrand
