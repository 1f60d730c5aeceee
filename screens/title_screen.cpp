// The title screen "start": loading it begins a new game; Start opens question one.
#include "screens/title_screen.h"

#include <string>

#include "game/question_bank.h"
#include "screens/button_words.h"
#include "screens/game_screen.h"
#include "screens/lifeline_table.h"
#include "screens/looks.h"
#include "screens/mute_mark.h"
#include "screens/names.h"

namespace kestrand {

namespace {

// Both constants hold the untranslated text; game_.tr() looks them up only when the player shares.
constexpr std::string_view kShareSubject = rt::N_("Are you a Kestrand fan?");
constexpr std::string_view kShareIntro = rt::N_("You think you know Kestrand?, iTunes-");
// The focus order: Start, then review and the two shares, whatever their places.
constexpr int kStartFirst = -4;

class TitleScreen final : public GameScreen {
 public:
  // Construction itself resets the running game, before create() or enter() adds anything. Only
  // the counts in GameState are set, to each row's perGame; nothing is written to the stores here.
  explicit TitleScreen(Game& game) : GameScreen(game) {
    GameState& state = game_.state;
    state.numberCorrect = 0;
    state.questionCounts = true;
    for (const LifelineRow& row : lifelineTable()) state.lifelinesLeft[row.name] = row.perGame;
  }

  void create() override {
    rt::ScreenManager& screens = game_.engine.screens();
    // Takes the finished game's screens out by name, so that its results and questions do not
    // carry over into the new one.
    screens.remove(names::kResults);
    // Question names count from 1, so the loop has to include kSize itself.
    for (int n = 1; n <= QuestionBank::kSize; ++n) {
      screens.remove(names::question(n));
      game_.console.line(std::to_string(n));
    }
    const float w = game_.w, h = game_.h;
    // Pictures are drawn in the order they are added: the start page at the back, the title over
    // it, then the second picture at 0.2 alpha as a faint veil over both.
    looks::coverArt(view().addImage("startPage.png", w / 2, h / 2, w, h)).alpha = 0.8f;
    // The record and its lettering stay whole, round and upright on every screen shape.
    view().addImage("title.png", w / 2, h / 2, w, h).fit = rt::ImageFit::Contain;
    looks::coverArt(view().addImage("sorvel5.jpg", w / 2, h / 2, w, h)).alpha = 0.2f;
    showMuteMark(game_, view());
  }

  void enter() override {
    game_.engine.screens().likelyNext(names::question(1));
    const float w = game_.w, h = game_.h;

    // Positions are centres, measured up from the bottom edge. At a height of 1423, Start covers
    // 1043 to 1143 and review 1188 to 1258, so 45 units keep them apart.
    auto& start = view().addImage("start.png", w / 2, h - 330, 400, 100);
    start.name = names::kStart;
    start.spokenName = game_.tr(kStartWord.word);
    start.focusRank = kStartFirst;
    start.pressedScale = kPressGrowth;
    tap(start, {.release = [this] { game_.engine.screens().goTo(names::question(1), {200}); }});
    wordOnButton(game_, view(), start, kStartWord);

    auto& review = view().addImage("review-button.png", w / 2, h - 200, 350, 70);
    review.name = names::kReview;
    review.spokenName = game_.tr(kReviewWord.word);
    review.focusRank = kStartFirst + 1;
    // Once per tap, on release: opening it on every touch event would open it two or more times.
    tap(review, {.click = false, .release = [this] { game_.native.openUrl(game_.storeLink()); }});
    wordOnButton(game_, view(), review, kReviewWord);

    // Both share buttons hang on the right edge: at a width of 800 they span 695 to 765. Their
    // centres are 100 apart and each is 70 high, which leaves a gap of 30.
    auto& email = view().addImage("email.png", w - 70, h / 2 + 120, 70, 70);
    email.name = names::kEmail;
    email.spokenName = game_.tr("Share by e-mail");
    email.focusRank = kStartFirst + 2;
    tap(email, {.release = [this] { shareByEmail(); }});

    auto& text = view().addImage("text.png", w - 70, h / 2 + 220, 70, 70);
    text.name = names::kText;
    text.spokenName = game_.tr("Share by SMS");
    // The ranks run -4, -3, -2, -1; a fifth control added here in the same way would reach 0.
    text.focusRank = kStartFirst + 3;
    tap(text, {.release = [this] { shareByText(); }});
  }

 private:
  void shareByEmail() {
    // The link is joined on after translation, so translators never handle it. The screenshot's
    // path is passed on without a check here that the file exists.
    game_.native.composeEmail(game_.tr(kShareSubject),
                              game_.tr(kShareIntro) + " " + game_.storeLink(),
                              game_.documentsDir / "Screenshot.png");
  }

  void shareByText() { game_.native.composeSms(game_.tr(kShareIntro) + "  " + game_.storeLink()); }
};

}  // namespace

// Calling this already resets the score and lifelines through the constructor, so build the screen
// only when a new game is meant to begin.
std::unique_ptr<rt::Screen> makeTitleScreen(Game& game) {
  return std::make_unique<TitleScreen>(game);
}

}  // namespace kestrand
