#include "screens/reward_prompt.h"

#include <utility>

#include "screens/font_names.h"

namespace kestrand {

namespace {

constexpr const char* kMessage = "You are down to Zero!  Start Again?...";
constexpr int kFreshCounter = 5;
constexpr float kButtonWidth = 400, kButtonHeight = 120;

}  // namespace

void RewardPrompt::open(HeldQuestion question) {
  if (promptGroup_) return;  // one prompt at a time
  question_ = std::move(question);
  const float w = game_.w, h = game_.h;
  rt::Group& layer = game_.engine.overlays().addGroup();
  layer.name = "promptGroup";
  promptGroup_ = layer;

  // NOTE: the blocker makes the prompt modal in touch dispatch: nothing beneath it, lifeline
  // buttons included, can be touched while the prompt is open.
  auto& blocker = layer.addRoundRect(w / 2, h / 2, w, h, 0, {0, 0, 0, 0});
  blocker.blocksTouches = true;

  layer.addRoundRect(w / 2, h / 2, w / 2 + 150, h - 120, 35, {0, 0, 0, 1});
  holdAnswers(true);

  auto& message = layer.addText(kMessage, fonts::kMarkerFelt, 62, w / 2, h / 4);
  message.wrapWidth = 550;
  message.align = rt::TextAlign::Center;
  message.color = {1, 1, 1, 1};

  addButton(layer, "play", "Play", h / 2 + 40, {0.2f, 0.5f, 0, 1}, &RewardPrompt::buy);
  addButton(layer, "cancel", "Cancel", h / 2 + 220, {1, 0, 0, 1}, &RewardPrompt::cancel);
}

rt::Image& RewardPrompt::addButton(rt::Group& layer, const char* name, const char* label, float y,
                                   rt::Color labelColor,
                                   void (RewardPrompt::*handler)(const rt::TouchEvent&)) {
  auto& button = layer.addImage("template.png", game_.w / 2, y, kButtonWidth, kButtonHeight);
  button.name = name;
  button.onTouch = [this, handler](const rt::TouchEvent& e) { (this->*handler)(e); };
  layer.addText(label, fonts::kMarkerFelt, 75, game_.w / 2, y).color = labelColor;
  return button;
}

void RewardPrompt::buy(const rt::TouchEvent& e) {
  if (e.phase == rt::TouchPhase::Began) {
    game_.playClick();
  } else if (e.phase == rt::TouchPhase::Ended) {
    player();
  }
}

void RewardPrompt::cancel(const rt::TouchEvent& e) {
  if (e.phase == rt::TouchPhase::Began) {
    game_.playClick();
  } else if (e.phase == rt::TouchPhase::Ended) {
    close();
  }
}

void RewardPrompt::player() {
  close();
  GameState& state = game_.state;
  state.Skips = state.Removes = state.Hints = kFreshCounter;
  game_.stores.skips.write(kFreshCounter);
  game_.stores.removes.write(kFreshCounter);
  game_.stores.hints.write(kFreshCounter);
  game_.engine.screens().goTo("start");
}

void RewardPrompt::close() {
  if (promptGroup_) promptGroup_->discard();
  // A lost question keeps its answers disabled until a lifeline takes the overlay away.
  if (!question_.overlay) holdAnswers(false);
}

// Only while the question is the screen on show: one left behind keeps its answers as they are.
void RewardPrompt::holdAnswers(bool held) {
  const rt::Screen* current = game_.engine.screens().current();
  if (current == nullptr || &current->view() != question_.view.get()) return;
  for (const auto& answer : question_.answers) {
    if (answer) answer->enabled = !held;
  }
}

}  // namespace kestrand
