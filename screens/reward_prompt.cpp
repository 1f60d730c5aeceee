#include "screens/reward_prompt.h"

#include <utility>

#include "screens/font_names.h"
#include "screens/lifeline_table.h"
#include "screens/looks.h"
#include "screens/names.h"
#include "screens/panel.h"
#include "screens/styles.h"

namespace kestrand {

namespace {

constexpr std::string_view kMessage = rt::N_("You are down to Zero!  Start Again?...");
constexpr float kButtonWidth = 400, kButtonHeight = 120;
constexpr float kMessageMargin = 30;  // inside the card's sides

class PromptPanel final : public Panel {
 public:
  PromptPanel(Game& game, HeldQuestion question) : Panel(game), question_(std::move(question)) {
    name = names::kPrompt;
    const float w = game_.w, h = game_.h;

    // NOTE: the blocker makes the prompt modal in touch dispatch: nothing beneath it, lifeline
    // buttons included, can be touched while the prompt is open.
    auto& blocker = addRoundRect(w / 2, h / 2, w, h, 0, {0, 0, 0, 0});
    blocker.blocksTouches = true;

    looks::frameCard(
        addRoundRect(w / 2, h / 2, w / 2 + 150, h - 120, styles::kCardRadius, styles::kPanel));
    holdAnswers(true);

    auto& message = addText(game_.tr(kMessage), fonts::kMarkerFelt, 62, w / 2, h / 4);
    message.wrapWidth = 550;
    message.align = rt::TextAlign::Center;
    message.color = styles::kOnPanel;
    message.inset = kMessageMargin;
    game_.engine.announce(message.text);

    addButton(names::kPlay, rt::N_("Play"), h / 2 + 40, styles::kGoLabel, [this] { startAgain(); });
    addButton(names::kCancel, rt::N_("Cancel"), h / 2 + 220, styles::kStopLabel,
              [this] { close(); });
  }

 private:
  void addButton(const char* buttonName, std::string_view label, float y, rt::Color labelColor,
                 std::function<void()> action) {
    auto& button = addImage("template.png", game_.w / 2, y, kButtonWidth, kButtonHeight);
    button.name = buttonName;
    tap(button, {.release = std::move(action)});
    auto& text = addText(game_.tr(label), fonts::kMarkerFelt, 75, game_.w / 2, y);
    text.color = labelColor;
    looks::outlineLabel(text);
    looks::fitTranslated(game_, text, kButtonWidth - 30, kButtonHeight - 10);
  }

  void startAgain() {
    close();
    GameState& state = game_.state;
    for (const LifelineRow& row : lifelineTable()) state.lifelinesLeft[row.name] = row.refill;
    for (const LifelineRow& row : lifelineTable()) game_.stores.of(row.name).write(row.refill);
    game_.engine.screens().goTo(names::kTitle);
  }

  void close() {
    discard();
    // A lost question keeps its answers disabled until a lifeline takes the overlay away.
    if (!question_.overlay) holdAnswers(false);
  }

  // Only while the question is the screen on show: one left behind keeps its answers as they are.
  void holdAnswers(bool held) {
    const rt::Screen* current = game_.engine.screens().current();
    if (current == nullptr || &current->view() != question_.view.get()) return;
    for (const auto& answer : question_.answers) {
      if (answer) answer->enabled = !held;
    }
  }

  HeldQuestion question_;
};

}  // namespace

void RewardPrompt::open(HeldQuestion question) {
  if (layer_) return;  // one prompt at a time
  layer_ = game_.engine.overlays().add<PromptPanel>(game_, std::move(question));
}

}  // namespace kestrand
