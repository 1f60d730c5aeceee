#include "screens/final_score.h"

#include <algorithm>
#include <functional>
#include <string>

#include "screens/font_names.h"
#include "screens/panel.h"

namespace kestrand {

namespace {

constexpr float kWrap = 650;
constexpr rt::Color kWhite{1, 1, 1, 1};
constexpr rt::Color kDarkGreen{0.2f, 0.5f, 0, 1};
constexpr rt::Color kRed{1, 0, 0, 1};

constexpr const char* kSponsorRequest =
    "Thank you for playing. If you enjoyed my trivia game, can you please help out by "
    "downloading and playing a free game from our sponsor pool. It really makes a difference!";
constexpr const char* kReviewRequest =
    "Thank you for playing. If you enjoyed my trivia game, please leave a nice review in the "
    "Google Play store.";

// Heights of the result panel's texts at their longest (the message for a full score), as the
// game's fonts set them; the gaps between them shrink on short screens.
constexpr float kTitleHeight = 110, kScoreHeight = 98, kMessageHeight = 432, kSponsorHeight = 406;

// Backdrop and texts shared by both panels.
void addBackdrop(const Game& game, rt::Group& panel) {
  panel.addRoundRect(game.w / 2, game.h / 2, game.w / 1.1f, game.h - 40, 25, {0, 0, 0, 1});
}

rt::Text& addWrapped(const Game& game, rt::Group& panel, const std::string& text, float size,
                     float y) {
  auto& t = panel.addText(text, fonts::kMarkerFelt, size, game.w / 2, y);
  t.wrapWidth = kWrap;
  t.align = rt::TextAlign::Center;
  t.color = kWhite;
  return t;
}

// A release-only button with its label drawn over it; the label takes no touch.
void addButton(Panel& panel, const Game& game, const std::string& label, float width, float height,
               float y, float size, rt::Color colour, std::function<void()> action) {
  auto& button = panel.addImage("template.png", game.w / 2, y, width, height);
  button.name = label;
  panel.tap(button, {.click = false, .release = std::move(action)});
  auto& text = panel.addText(label, fonts::kMarkerFelt, size, game.w / 2, y);
  text.name = label + "Text";
  text.color = colour;
}

// The second panel, hidden until the first goes: a review, or No for a new game.
class ReviewPanel final : public Panel {
 public:
  explicit ReviewPanel(Game& game) : Panel(game) {
    name = "reward_group";
    visible = false;
    const float w = game_.w, h = game_.h;
    addBackdrop(game_, *this);
    addWrapped(game_, *this, kReviewRequest, 60, h * 0.34f).name = "reviewText";
    auto& review = addImage("review-button.png", w / 2, h * 0.62f, 420, 100);
    review.name = "reviewButton";
    // NOTE: opens the store page once per tap, on release, as the title screen's review button
    // does; opening it on every touch event would open it two or more times for a single tap.
    tap(review, {.click = false, .release = [this] { game_.native.openUrl(game_.storeLink()); }});
    addButton(*this, game_, "No", 200, 75, review.y + 50 + 30 + 75 / 2, 35, kRed,
              [this] { newGame(); });
  }

 private:
  void newGame() {
    game_.engine.screens().goTo("start", {500});
    discard();
  }
};

// The first panel: the final score and its message, then the sponsor's offer.
class ResultPanel final : public Panel {
 public:
  explicit ResultPanel(Game& game) : Panel(game) {
    name = "result_group";
    const float w = game_.w;
    addBackdrop(game_, *this);
    // Spare room goes around and between the texts; on the shortest screens the texts close up
    // until their line boxes share some of their leading.
    const float top = 22, bottom = yesY() - 40;
    const float spare =
        bottom - top - kTitleHeight - kScoreHeight - kMessageHeight - kSponsorHeight;
    const float gap = spare > 0 ? spare / 5 : spare / 3;
    float y = top + std::max(gap, 0.0f);
    auto slot = [&](float height) {
      const float centre = y + height / 2;
      y += height + gap;
      return centre;
    };
    addWrapped(game_, *this, "Final Score", 95, slot(kTitleHeight)).name = "titleText";
    auto& score = addText(std::to_string(game_.state.numberCorrect) + " /50 Correct",
                          fonts::kMarkerFelt, 85, w / 2, slot(kScoreHeight));
    score.name = "scoreLine";
    score.color = kWhite;
    addWrapped(game_, *this, gradedMessage(game_.state.numberCorrect), 62, slot(kMessageHeight))
        .name = "gradedMessage";
    addWrapped(game_, *this, kSponsorRequest, 50, slot(kSponsorHeight)).name = "sponsorText";
  }

  // The sponsor's buttons come after a pause; either one then hands over to `review`.
  void offerSponsor(ReviewPanel& review) {
    review_ = review;
    after(4000, [this] { addSponsorButtons(); });
  }

 private:
  float yesY() const { return game_.h - 128; }

  void addSponsorButtons() {
    addButton(*this, game_, "yes", 300, 80, yesY(), 65, kDarkGreen, [this] {
      showReview();
      game_.ads.show();
    });
    addButton(*this, game_, "no", 200, 50, yesY() + 40 + 15 + 25, 55, kRed,
              [this] { showReview(); });
  }

  void showReview() {
    if (review_) review_->visible = true;
    discard();
  }

  rt::Ref<ReviewPanel> review_;
};

}  // namespace

const char* gradedMessage(int numberCorrect) {
  if (numberCorrect >= 50) {
    return "Thank you for playing, you are a real #1 fan, you knew all the questions!!!\n"
           "  The others are just faking it!!!";
  }
  if (numberCorrect >= 40) return "Wonderful job, only got a few wrong, one of the best!";
  if (numberCorrect >= 30) return "Great Job, you did very well!";
  return "Not bad, Give it another try!!!";
}

void showFinalScore(Game& game) {
  rt::Group& overlays = game.engine.overlays();
  ResultPanel& result = overlays.add<ResultPanel>(game);
  result.offerSponsor(overlays.add<ReviewPanel>(game));
}

}  // namespace kestrand
