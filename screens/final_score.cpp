#include "screens/final_score.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "screens/button_words.h"
#include "screens/font_names.h"
#include "screens/looks.h"
#include "screens/names.h"
#include "screens/panel.h"
#include "screens/styles.h"

namespace kestrand {

namespace {

constexpr float kWrap = 650;

constexpr std::string_view kSponsorRequest = rt::N_(
    "Thank you for playing. If you enjoyed my trivia game, can you please help out by "
    "downloading and playing a free game from our sponsor pool. It really makes a difference!");
constexpr std::string_view kReviewRequest = rt::N_(
    "Thank you for playing. If you enjoyed my trivia game, please leave a nice review in the "
    "Google Play store.");
constexpr std::string_view kScoreLine = rt::N_("%d /50 Correct");

// The least room between two texts of a panel; on short screens the texts shrink to keep it.
constexpr float kLeastGap = 10;

// Backdrop and texts shared by both panels.
void addBackdrop(const Game& game, rt::Group& panel) {
  looks::frameCard(panel.addRoundRect(game.w / 2, game.h / 2, game.w / 1.1f, game.h - 40,
                                      styles::kPanelRadius, styles::kPanel));
}

rt::Text& addWrapped(const Game& game, rt::Group& panel, std::string_view text, float size,
                     float y) {
  auto& t = panel.addText(game.tr(text), fonts::kMarkerFelt, size, game.w / 2, y);
  t.wrapWidth = kWrap;
  t.align = rt::TextAlign::Center;
  t.color = styles::kOnPanel;
  return t;
}

// A release-only button with its label drawn over it; the label takes no touch. The button is
// named after its English label in every language.
void addButton(Panel& panel, const Game& game, std::string_view label, float width, float height,
               float y, float size, rt::Color colour, std::function<void()> action) {
  auto& button = panel.addImage("template.png", game.w / 2, y, width, height);
  button.name = std::string(label);
  panel.tap(button, {.click = false, .release = std::move(action)});
  auto& text = panel.addText(game.tr(label), fonts::kMarkerFelt, size, game.w / 2, y);
  text.name = std::string(label) + "Text";
  text.color = colour;
  looks::outlineLabel(text);
  looks::shrinkToFit(game, text, width - 20, height - 4);
}

// Sets the texts one under the other between top and bottom, the spare room shared out around
// them; when they cannot all fit with their gaps, all of them shrink alike.
void stack(const Game& game, std::initializer_list<rt::Text*> texts, float top, float bottom) {
  float total = 0;
  for (rt::Text* text : texts) total += game.measure(*text).height;
  const auto gaps = static_cast<float>(texts.size() + 1);
  const float room = bottom - top;
  const float scale = std::min(1.0f, (room - gaps * kLeastGap) / std::max(total, 1.0f));
  const float gap = (room - total * scale) / gaps;
  float y = top + gap;
  for (rt::Text* text : texts) {
    const float height = game.measure(*text).height * scale;
    text->scaleX = text->scaleY = scale;
    text->y = y + height / 2;
    y += height + gap;
  }
}

// The second panel, hidden until the first goes: a review, or No for a new game.
class ReviewPanel final : public Panel {
 public:
  explicit ReviewPanel(Game& game) : Panel(game) {
    name = names::kRewardPanel;
    visible = false;
    const float w = game_.w, h = game_.h;
    addBackdrop(game_, *this);
    auto& request = addWrapped(game_, *this, kReviewRequest, 60, h * 0.34f);
    request.name = names::kReviewText;
    // Clear of the card's top and of the review button below it.
    looks::shrinkToFit(game_, request, kWrap,
                       2 * std::min(h * 0.34f - 20, h * 0.28f - 50) - 2 * kLeastGap);
    auto& review = addImage("review-button.png", w / 2, h * 0.62f, 420, 100);
    review.name = names::kReviewButton;
    review.spokenName = game_.tr(kReviewWord.word);
    // NOTE: opens the store page once per tap, on release, as the title screen's review button
    // does; opening it on every touch event would open it two or more times for a single tap.
    tap(review, {.click = false, .release = [this] { game_.native.openUrl(game_.storeLink()); }});
    wordOnButton(game_, *this, review, kReviewWord);
    addButton(*this, game_, rt::N_("No"), 200, 75, review.y + 50 + 30 + 75.0f / 2, 35,
              styles::kStopLabel, [this] { newGame(); });
  }

 private:
  void newGame() {
    game_.engine.screens().goTo(names::kTitle, {500});
    discard();
  }
};

// The first panel: the final score and its message, then the sponsor's offer.
class ResultPanel final : public Panel {
 public:
  explicit ResultPanel(Game& game) : Panel(game) {
    name = names::kResultPanel;
    const float w = game_.w;
    addBackdrop(game_, *this);
    auto& title = addWrapped(game_, *this, rt::N_("Final Score"), 95, 0);
    title.name = names::kTitleText;
    auto& score = addText(rt::withNumber(game_.tr(kScoreLine), game_.state.numberCorrect),
                          fonts::kMarkerFelt, 85, w / 2, 0);
    score.name = names::kScoreLine;
    score.color = styles::kOnPanel;
    auto& message = addWrapped(game_, *this, gradedMessage(game_.state.numberCorrect), 62, 0);
    message.name = names::kGradedMessage;
    auto& sponsor = addWrapped(game_, *this, kSponsorRequest, 50, 0);
    sponsor.name = names::kSponsor;
    stack(game_, {&title, &score, &message, &sponsor}, 22, yesY() - 40 - kLeastGap);
    game_.engine.announce(title.text + "\n" + score.text + "\n" + message.text);
  }

  // The sponsor's buttons come after a pause; either one then hands over to `review`.
  void offerSponsor(ReviewPanel& review) {
    review_ = review;
    after(4000, [this] { addSponsorButtons(); });
  }

 private:
  float yesY() const { return game_.h - 128; }

  void addSponsorButtons() {
    addButton(*this, game_, rt::N_("yes"), 300, 80, yesY(), 65, styles::kGoLabel, [this] {
      showReview();
      game_.ads.show();
    });
    addButton(*this, game_, rt::N_("no"), 200, 50, yesY() + 40 + 15 + 25, 55, styles::kStopLabel,
              [this] { showReview(); });
  }

  void showReview() {
    if (review_) review_->visible = true;
    discard();
  }

  rt::Ref<ReviewPanel> review_;
};

}  // namespace

std::string_view gradedMessage(int numberCorrect) {
  if (numberCorrect >= 50) {
    return rt::N_(
        "Thank you for playing, you are a real #1 fan, you knew all the questions!!!\n"
        "  The others are just faking it!!!");
  }
  if (numberCorrect >= 40) return rt::N_("Wonderful job, only got a few wrong, one of the best!");
  if (numberCorrect >= 30) return rt::N_("Great Job, you did very well!");
  return rt::N_("Not bad, Give it another try!!!");
}

void showFinalScore(Game& game) {
  rt::Group& overlays = game.engine.overlays();
  ResultPanel& result = overlays.add<ResultPanel>(game);
  result.offerSponsor(overlays.add<ReviewPanel>(game));
}

}  // namespace kestrand
