#include "screens/final_score.h"

#include <algorithm>
#include <memory>
#include <string>

#include "screens/font_names.h"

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

class FinalScore : public std::enable_shared_from_this<FinalScore> {
 public:
  explicit FinalScore(Game& game) : game_(game) {}

  void build() {
    rt::Group& overlays = game_.engine.overlays();
    const float w = game_.w, h = game_.h;

    rt::Group& result = overlays.addGroup();
    result.name = "result_group";
    result_ = result;
    addBackdrop(result);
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
    addWrapped(result, "Final Score", 95, slot(kTitleHeight)).name = "titleText";
    auto& score = result.addText(std::to_string(game_.state.numberCorrect) + " /50 Correct",
                                 fonts::kMarkerFelt, 85, w / 2, slot(kScoreHeight));
    score.name = "scoreLine";
    score.color = kWhite;
    addWrapped(result, gradedMessage(game_.state.numberCorrect), 62, slot(kMessageHeight)).name =
        "gradedMessage";
    addWrapped(result, kSponsorRequest, 50, slot(kSponsorHeight)).name = "sponsorText";

    game_.engine.scheduler().after(4000, result_,
                                   [self = shared_from_this()] { self->countdown(); });

    rt::Group& reward = overlays.addGroup();
    reward.name = "reward_group";
    reward.visible = false;
    reward_ = reward;
    addBackdrop(reward);
    addWrapped(reward, kReviewRequest, 60, h * 0.34f).name = "reviewText";
    auto& review = reward.addImage("review-button.png", w / 2, h * 0.62f, 420, 100);
    review.name = "reviewButton";
    review.onTouch = [self = shared_from_this()](const rt::TouchEvent& e) { self->reviewGame(e); };
    addButton(reward, "No", 200, 75, review.y + 50 + 30 + 75 / 2, 35, kRed,
              [self = shared_from_this()](const rt::TouchEvent& e) { self->restart_game(e); });
  }

 private:
  float yesY() const { return game_.h - 128; }

  void countdown() {
    if (!result_) return;
    addButton(*result_, "yes", 300, 80, yesY(), 65, kDarkGreen,
              [self = shared_from_this()](const rt::TouchEvent& e) { self->group_hide(e); });
    addButton(*result_, "no", 200, 50, yesY() + 40 + 15 + 25, 55, kRed,
              [self = shared_from_this()](const rt::TouchEvent& e) { self->group_hide_1(e); });
  }

  void group_hide(const rt::TouchEvent& e) {
    if (e.phase != rt::TouchPhase::Ended) return;
    showReviewPrompt();
    game_.ads.show();
  }

  void group_hide_1(const rt::TouchEvent& e) {
    if (e.phase == rt::TouchPhase::Ended) showReviewPrompt();
  }

  void showReviewPrompt() {
    if (reward_) reward_->visible = true;
    if (result_) result_->discard();
  }

  // NOTE: opens the store page once per tap, on release, as the title screen's review button
  // does; opening it on every touch event would open it two or more times for a single tap.
  void reviewGame(const rt::TouchEvent& e) {
    if (e.phase == rt::TouchPhase::Ended) game_.native.openUrl(game_.storeLink());
  }

  void restart_game(const rt::TouchEvent& e) {
    if (e.phase != rt::TouchPhase::Ended) return;
    game_.engine.screens().goTo("start", {500});
    if (reward_) reward_->discard();
  }

  void addBackdrop(rt::Group& panel) {
    panel.addRoundRect(game_.w / 2, game_.h / 2, game_.w / 1.1f, game_.h - 40, 25, {0, 0, 0, 1});
  }

  rt::Text& addWrapped(rt::Group& panel, const std::string& text, float size, float y) {
    auto& t = panel.addText(text, fonts::kMarkerFelt, size, game_.w / 2, y);
    t.wrapWidth = kWrap;
    t.align = rt::TextAlign::Center;
    t.color = kWhite;
    return t;
  }

  // A release-only button with its label drawn over it; the label takes no touch.
  void addButton(rt::Group& panel, const std::string& label, float width, float height, float y,
                 float size, rt::Color colour, rt::TouchHandler handler) {
    auto& button = panel.addImage("template.png", game_.w / 2, y, width, height);
    button.name = label;
    button.onTouch = std::move(handler);
    auto& text = panel.addText(label, fonts::kMarkerFelt, size, game_.w / 2, y);
    text.name = label + "Text";
    text.color = colour;
  }

  Game& game_;
  rt::Ref<rt::Group> result_, reward_;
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
  std::make_shared<FinalScore>(game)->build();
}

}  // namespace kestrand
