// The out-of-lifelines prompt: its layer, its modality, Cancel and Play.
#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/unit/quiz_fixture.h"

namespace kestrand::testing {
namespace {

class RewardPromptTest : public QuizFixture {
 protected:
  // Question one with every counter at zero, the prompt opened by `lifeline`.
  void openPrompt(const char* lifeline = "remove") {
    startGame();
    state.skipsLeft = state.removesLeft = state.hintsLeft = 0;
    down(lifeline);
    up(lifeline);
    ASSERT_TRUE(promptOpen());
  }
  rt::Group& layer() {
    const auto& overlays = engine.overlays().children();
    return static_cast<rt::Group&>(*overlays.back());
  }
  int promptLayers() {
    int n = 0;
    for (const auto& child : engine.overlays().children()) n += !child->discarded();
    return n;
  }
};

TEST_F(RewardPromptTest, LooksTheSameWhicheverLifelineOpenedIt) {
  openPrompt("skip");
  for (const char* lifeline : {"skip", "remove", "hint"}) {
    SCOPED_TRACE(lifeline);
    if (!promptOpen()) down(lifeline);
    ASSERT_EQ(promptLayers(), 1);
    const auto& items = layer().children();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(layer().name, "promptGroup");

    const rt::Node& blocker = *items[0];
    EXPECT_TRUE(blocker.blocksTouches);
    EXPECT_EQ(blocker.bounds(), (rt::Rect{0, 0, game().w, game().h}));

    const rt::Node& box = *items[1];
    EXPECT_EQ(box.kind(), rt::Node::Kind::RoundRect);
    EXPECT_EQ(box.color, (rt::Color{0, 0, 0, 1}));
    EXPECT_EQ(box.bounds(), (rt::Rect{(game().w - (game().w / 2 + 150)) / 2, 60, game().w / 2 + 150,
                                      game().h - 120}));

    const auto& message = static_cast<const rt::Text&>(*items[2]);
    EXPECT_EQ(message.text, "You are down to Zero!  Start Again?...");
    EXPECT_EQ(message.font, "marker felt");
    EXPECT_EQ(message.size, 62);
    EXPECT_EQ(message.wrapWidth, 550);
    EXPECT_EQ(message.align, rt::TextAlign::Center);
    EXPECT_LT(message.y, game().h / 2) << "upper part of the box";

    struct Button {
      std::size_t at;
      const char* name;
      const char* label;
      rt::Color color;
    };
    float above = message.y;
    for (const Button& b : {Button{3, "play", "Play", {0.2f, 0.5f, 0, 1}},
                            Button{5, "cancel", "Cancel", {1, 0, 0, 1}}}) {
      const auto& button = static_cast<const rt::Image&>(*items[b.at]);
      const auto& label = static_cast<const rt::Text&>(*items[b.at + 1]);
      EXPECT_EQ(button.name, b.name);
      EXPECT_EQ(button.file, "template.png");
      EXPECT_EQ(button.width, 400);
      EXPECT_EQ(button.height, 120);
      EXPECT_FLOAT_EQ(button.x, game().w / 2);
      EXPECT_GT(button.y, above);
      EXPECT_LT(button.y + 60, game().h - 60) << "inside the box";
      above = button.y + 60;
      EXPECT_EQ(label.text, b.label);
      EXPECT_EQ(label.size, 75);
      EXPECT_EQ(label.font, "marker felt");
      EXPECT_EQ(label.color, b.color);
      EXPECT_EQ(label.x, button.x);
      EXPECT_EQ(label.y, button.y);
    }
    tap("cancel");
  }
}

TEST_F(RewardPromptTest, WhileOpenOnlyItsOwnButtonsTakeTouches) {
  openPrompt();
  for (int slot = 1; slot <= 4; ++slot) EXPECT_FALSE(answer(slot)->enabled) << slot;
  EXPECT_TRUE(find("skip")->enabled) << "lifelines stay enabled, the blocker holds them";
  const int clicks = audio.clicks();
  const std::size_t lines = console.lines.size();
  state.hintsLeft = 3;
  for (const char* beneath : {"answer3", "skip", "hint"}) {
    const rt::Rect b = find(beneath)->bounds();
    tapAt(b.centerX(), b.centerY());
  }
  tapAt(5, 5);
  EXPECT_EQ(audio.clicks(), clicks);
  EXPECT_EQ(console.lines.size(), lines);
  EXPECT_EQ(state.hintsLeft, 3);
  EXPECT_EQ(screen(), "ques1");

  question().openPrompt();  // a second opening does nothing
  EXPECT_EQ(promptLayers(), 1);
  down("play");
  EXPECT_EQ(audio.clicks(), clicks + 1);
  EXPECT_TRUE(promptOpen()) << "acts on release";
}

TEST_F(RewardPromptTest, CancelGivesAnOpenQuestionBackAsItWas) {
  startGame();
  down("remove");  // three answers left
  state.hintsLeft = 0;
  down("hint");
  ASSERT_TRUE(promptOpen());
  const std::string boxes = readBox("skips") + readBox("removes") + readBox("hints");
  tap("cancel");
  EXPECT_FALSE(promptOpen());
  EXPECT_EQ(promptLayers(), 0);
  EXPECT_EQ(answersShown(), 3);
  for (int slot = 1; slot <= 4; ++slot) {
    if (answer(slot)) {
      EXPECT_TRUE(reachable(answer(slot))) << slot;
    }
  }
  EXPECT_EQ(state.skipsLeft, 10);
  EXPECT_EQ(state.removesLeft, 9);
  EXPECT_EQ(state.hintsLeft, 0);
  EXPECT_EQ(readBox("skips") + readBox("removes") + readBox("hints"), boxes);
  EXPECT_EQ(screen(), "ques1");
  tap("answer" + std::to_string(entry().correctAnswer));
  EXPECT_EQ(screen(), "next");
}

TEST_F(RewardPromptTest, CancelOverALostQuestionLeavesTheAnswersDisabled) {
  startGame();
  tap(entry().correctAnswer == 1 ? "answer2" : "answer1");
  state.skipsLeft = 0;
  down("skip");
  ASSERT_TRUE(promptOpen());
  tap("cancel");
  EXPECT_NE(find("shade"), nullptr);
  for (int slot = 1; slot <= 4; ++slot) EXPECT_FALSE(answer(slot)->enabled) << slot;
  down("hint");  // a lifeline still re-opens it
  EXPECT_TRUE(answer(entry().correctAnswer)->enabled);
}

TEST_F(RewardPromptTest, PlaySavesFiveInOrderAndStartsANewGame) {
  openPrompt("skip");
  state.numberCorrect = 4;
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, dataDir().c_str(), IN_MOVED_TO), 0);
  tap("play");
  std::vector<std::string> saved;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      auto* event = reinterpret_cast<inotify_event*>(p);
      if (event->len > 0) saved.emplace_back(event->name);
      p += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  EXPECT_EQ(saved, (std::vector<std::string>{"skips.json", "removes.json", "hints.json"}));
  for (const char* name : {"skips", "removes", "hints"}) {
    EXPECT_EQ(readBox(name), std::string("{\"") + name + "\":5}\n");
  }
  EXPECT_FALSE(promptOpen());
  EXPECT_EQ(screen(), "start");
  EXPECT_EQ(state.numberCorrect, 0);
  EXPECT_EQ(state.skipsLeft, 10);
  EXPECT_EQ(state.removesLeft, 10);
  EXPECT_EQ(state.hintsLeft, 50);
}

TEST_F(RewardPromptTest, ALifelineAboveZeroNeverOpensIt) {
  startGame();
  for (const char* lifeline : {"remove", "hint", "skip"}) {
    down(lifeline);
    EXPECT_FALSE(promptOpen()) << lifeline;
  }
}

}  // namespace
}  // namespace kestrand::testing
