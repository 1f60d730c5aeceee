#include "screens/question_screen.h"

#include <algorithm>
#include <string>

#include "screens/font_names.h"
#include "screens/looks.h"
#include "screens/names.h"
#include "screens/question_layout.h"
#include "screens/styles.h"

namespace kestrand {

namespace layout = question_layout;

namespace {

constexpr float kPromptMargin = 30;  // the prompt's lines keep off the screen's edges
constexpr float kMarkSize = 44;
// From the plate's left edge to the mark's: past the plate's rim and its curved corner, so the
// mark sits on the flat of the plate.
constexpr float kMarkInset = 33;
constexpr float kMarkRaise = 3;  // the plate's face stands above its shadow
constexpr int kWrongAnswerRumbleMs = 250;

// What create() shows, also for a question still to come: the stage, the portrait over it and
// the progress label.
void addBackdrop(const Game& game, rt::Group& view, const QuestionEntry& entry) {
  const float w = game.w, h = game.h;
  looks::coverArt(view.addImage("env1.jpg", w / 2, h / 2, w, h));
  looks::coverArt(view.addImage(entry.portraitImage, w / 2, h / 2, w, h)).alpha = 0.4f;

  // A left-aligned box in the corner: texts are placed by their centre.
  constexpr float kLabelWidth = 200;
  auto& progress = view.addText(std::to_string(entry.number) + "/50", fonts::kMarkerFelt, 30,
                                20 + kLabelWidth / 2, 30);
  progress.wrapWidth = kLabelWidth;
  progress.align = rt::TextAlign::Left;
}

// The question itself.
rt::Text& addPrompt(const Game& game, rt::Group& view, const QuestionEntry& entry) {
  auto& question = view.addText(entry.prompt, fonts::kMarkerFelt,
                                static_cast<float>(entry.promptFontSize), game.w / 2, 0);
  question.wrapWidth = 800;
  question.align = rt::TextAlign::Center;
  question.color = styles::kQuestionText;
  question.inset = kPromptMargin;
  // NOTE: texts are placed by their centre, so a long question is kept clear of the corner
  // label by its measured height.
  // Translations run longer: fitted so that, placed as questionY() places it, it ends above the
  // hint's pill and the first answer.
  const float bottom = std::min(game.h / 4 + static_cast<float>(entry.hintOffsetY) - 40,
                                layout::answerY(game.h, 1) - layout::kAnswerHeight / 2 - 10);
  const float room = std::min(2 * (bottom - layout::questionY(game.h, 0)), bottom - 50);
  looks::fitTranslated(game, question, game.w, room);
  question.y = layout::questionY(game.h, game.measure(question).height * question.scaleY);
  return question;
}

struct AnswerLooks {
  rt::Image& button;
  rt::Image& mark;
  rt::Text& label;
};

// The plate of answer `slot` (1..4), its mark and its label, as they look.
AnswerLooks addAnswer(const Game& game, rt::Group& view, const QuestionEntry& entry, int slot) {
  const std::size_t i = static_cast<std::size_t>(slot - 1);
  const float y = layout::answerY(game.h, slot);
  auto& button =
      view.addImage("template.png", game.w / 2, y, layout::kAnswerWidth, layout::kAnswerHeight);
  // On the plate's left end, so colour is not the only cue; hidden until the answer is pressed.
  const float left = (game.w - layout::kAnswerWidth) / 2;
  auto& mark =
      view.addImage(slot == entry.correctAnswer ? "check.png" : "cross.png",
                    left + kMarkInset + kMarkSize / 2, y - kMarkRaise, kMarkSize, kMarkSize);
  mark.visible = false;
  auto& label = view.addText(entry.answers[i], fonts::kMarkerFelt,
                             static_cast<float>(entry.answerFontSizes[i]), game.w / 2, y);
  label.color = styles::kAnswerLabel;
  looks::outlineLabel(label);
  // Centred, so clear of the mark on the left only when clear of as much on the right.
  const float markRoom = kMarkInset + kMarkSize + 4;
  looks::fitTranslated(game, label, layout::kAnswerWidth - 2 * markRoom,
                       layout::kAnswerHeight - 10);
  return {button, mark, label};
}

}  // namespace

QuestionScreen::QuestionScreen(Game& game, RewardPrompt& prompt, const QuestionEntry& entry)
    : GameScreen(game), prompt_(prompt), entry_(entry), lifelines_(game, *this) {}

void QuestionScreen::create() {
  game_.state.level = entry_.number;
  rt::ScreenManager& screens = game_.engine.screens();
  screens.remove(names::kReload);
  screens.remove(names::kTitle);
  addBackdrop(game_, view(), entry_);
}

void QuestionScreen::enter() {
  game_.engine.screens().likelyNext(names::kResults);
  if (entry_.discardResultsOnEntry) game_.engine.screens().remove(names::kResults);
  addPrompt(game_, view(), entry_);
  showAnswers();
  lifelines_.show();
  std::string aloud =
      rt::withNumber(game_.tr("Question %d of 50."), entry_.number) + " " + entry_.prompt;
  for (int slot = 1; slot <= 4; ++slot) {
    aloud +=
        "\n" + std::to_string(slot) + ": " + entry_.answers[static_cast<std::size_t>(slot - 1)];
  }
  game_.engine.announce(aloud);
}

void QuestionScreen::showAnswers() {
  for (int slot = 1; slot <= 4; ++slot) {
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    const AnswerLooks looks = addAnswer(game_, view(), entry_, slot);
    rt::Image& button = looks.button;
    button.name = names::answer(slot);
    const bool right = slot == entry_.correctAnswer;
    marks_[i] = looks.mark;
    tap(button, {.press =
                     [this, i, right](rt::Node& answer) {
                       answer.color = right ? styles::kAnswerRight : styles::kAnswerWrong;
                       if (marks_[i]) marks_[i]->visible = true;
                       game_.engine.announce(game_.tr(right ? rt::N_("Right:") : rt::N_("Wrong:")) +
                                             " " + entry_.answers[i]);
                     },
                 .release = [this, slot] { answer(slot); }});
    answers_[i] = button;
    looks.label.name = button.name + "Text";
    answerTexts_[i] = looks.label;
  }
}

void QuestionScreen::answer(int slot) {
  if (slot == entry_.correctAnswer) {
    game_.engine.screens().goTo(names::kResults);
  } else {
    // Felt as well as seen, where a pad can; sound off means the rumble too.
    if (!game_.audio.muted()) game_.native.rumble(kWrongAnswerRumbleMs);
    coverAsLost();
  }
}

void QuestionScreen::coverAsLost() {
  const float w = game_.w, h = game_.h;
  auto& shade = view().addRoundRect(w / 2, h / 2, w - 100, h - 40, 30, styles::kShade);
  shade.alpha = 0.7f;
  shade.name = names::kShade;
  shade_ = shade;

  auto& lost = view().addText(game_.tr("Incorrect Answer!"), fonts::kMarkerFelt, 65, w / 2,
                              layout::lostTextY(h));
  lost.color = styles::kLostText;
  looks::outlineLabel(lost);
  // Between two answer plates, clear of both.
  looks::shrinkToFit(game_, lost, w - 140, layout::kSlotSpacing - layout::kAnswerHeight - 6);
  lostText_ = lost;
  game_.engine.announce(lost.text);

  wasLost_ = true;
  // Also when the question is re-opened: a wrong answer released once costs the point.
  game_.state.questionCounts = false;
  lifelines_.raise();
  setAnswersEnabled(false);
}

void QuestionScreen::openPrompt() {
  prompt_.open({view(), answers_, shade_});
}

void QuestionScreen::reopen() {
  if (shade_) shade_->discard();
  if (lostText_) lostText_->discard();
  setAnswersEnabled(true);
}

void QuestionScreen::removeAnswer(int slot) {
  const std::size_t i = static_cast<std::size_t>(slot - 1);
  if (answers_[i]) game_.engine.announce(game_.tr("Removed:") + " " + entry_.answers[i]);
  if (answers_[i]) answers_[i]->discard();
  if (answerTexts_[i]) answerTexts_[i]->discard();
  if (marks_[i]) marks_[i]->discard();
}

void QuestionScreen::setAnswersEnabled(bool enabled) {
  for (const auto& answer : answers_) {
    if (answer) answer->enabled = enabled;
  }
}

rt::ComingScreen QuestionScreen::preview() const {
  auto still = std::make_shared<rt::Group>();
  addBackdrop(game_, *still, entry_);
  auto entered = std::make_shared<rt::Group>();
  addPrompt(game_, *entered, entry_);
  for (int slot = 1; slot <= 4; ++slot) addAnswer(game_, *entered, entry_, slot);
  Lifelines::addLooks(game_, *entered);
  return {std::move(still), std::move(entered), true};
}

std::unique_ptr<rt::Screen> makeQuestionScreen(Game& game, RewardPrompt& prompt, int number) {
  return std::make_unique<QuestionScreen>(game, prompt, game.bank.entry(number));
}

}  // namespace kestrand
