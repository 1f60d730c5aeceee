// The out-of-lifelines prompt: its layer, its modality, Cancel and Play.
#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "screens/styles.h"
#include "tests/support/quiz_fixture.h"

namespace kestrand::testing {
namespace {

// Tests the prompt through the fixture's simulated touches. openPrompt() brings the game to a
// known state, promptLayers() shows that one live layer exists, and layer() then reads the topmost
// overlay.
class RewardPromptTest : public QuizFixture {
 protected:
  // Question one with every counter at zero, the prompt opened by `lifeline`.
  void openPrompt(const char* lifeline = "remove") {
    startGame();
    state.lifelinesLeft["skip"] = state.lifelinesLeft["remove"] = state.lifelinesLeft["hint"] = 0;
    down(lifeline);
    up(lifeline);
    // A fatal assertion returns from this helper only, so a calling test carries on after it
    // fails.
    ASSERT_TRUE(promptOpen());
  }
  // Takes the last overlay without a check: the overlay list must not be empty and its last child
  // must be a Group.
  rt::Group& layer() {
    const auto& overlays = engine.overlays().children();
    return static_cast<rt::Group&>(*overlays.back());
  }
  // Discarded layers can still sit among the children, so only those not discarded count.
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
    // The first pass finds the prompt opened by openPrompt("skip"). Later passes start with it
    // closed by the Cancel at the end of the loop, and the counters are still zero, so the press
    // alone opens it.
    if (!promptOpen()) down(lifeline);
    ASSERT_EQ(promptLayers(), 1);
    EXPECT_EQ(layer().name, "promptGroup");

    // The layer over the question: a black box, the message, Play and Cancel.
    const Picture seen = look();
    const auto& drawn = seen.drawn();
    // A depth is also an index into the drawn list. Cancel is expected last, with the prompt's
    // other five items just before it: at depth 20 the prompt would fill 15 to 20.
    const std::size_t top = seen.text("Cancel").depth;
    // Depths are unsigned, so a smaller one would wrap round in the subtraction below.
    ASSERT_GE(top, 5u);
    const std::vector<std::string> outline = seen.outline();
    // Comparing through to the end also proves that nothing is drawn over Cancel.
    EXPECT_EQ(std::vector<std::string>(outline.begin() + static_cast<long>(top - 5), outline.end()),
              (std::vector<std::string>{"rect", "text You are down to Zero!  Start Again?...",
                                        "image template.png", "text Play", "image template.png",
                                        "text Cancel"}));
    const Seen& box = drawn[top - 5];
    EXPECT_EQ(box.tint, styles::kPanel);
    EXPECT_EQ(box.alpha, 1) << "the question does not show through";
    EXPECT_TRUE(within(box.bounds, contentArea()));
    EXPECT_FLOAT_EQ(box.bounds.centerX(), game().w / 2);
    EXPECT_FLOAT_EQ(box.bounds.centerY(), game().h / 2);

    const Seen& message = seen.text("You are down to Zero!  Start Again?...");
    EXPECT_EQ(message.font, "marker felt");
    EXPECT_TRUE(within(message.bounds, box.bounds));
    EXPECT_LT(message.bounds.centerY(), game().h / 2) << "upper part of the box";

    struct Button {
      const char* name;
      const char* label;
      rt::Color color;
    };
    // Holds the lowest edge so far, y growing downwards: first the message's, then each button's,
    // which fixes the order message, Play, Cancel.
    float above = message.bounds.y + message.bounds.height;
    for (const Button& b :
         {Button{"play", "Play", {0.2f, 0.5f, 0, 1}}, Button{"cancel", "Cancel", {1, 0, 0, 1}}}) {
      const Seen& button = seen.named(b.name);
      const Seen& label = seen.text(b.label);
      EXPECT_EQ(button.image, "template.png");
      EXPECT_FLOAT_EQ(button.bounds.centerX(), game().w / 2);
      EXPECT_GT(button.bounds.y, above) << "below what is above it";
      EXPECT_TRUE(within(button.bounds, box.bounds));
      above = button.bounds.y + button.bounds.height;
      EXPECT_EQ(label.font, "marker felt");
      EXPECT_EQ(label.tint, b.color);
      EXPECT_GT(label.depth, button.depth) << "drawn over its button";
      EXPECT_FLOAT_EQ(label.bounds.centerX(), button.bounds.centerX());
      EXPECT_FLOAT_EQ(label.bounds.centerY(), button.bounds.centerY());
    }
    EXPECT_EQ(seen.named("play").bounds.width, seen.named("cancel").bounds.width);
    tap("cancel");
  }
}

TEST_F(RewardPromptTest, WhileOpenOnlyItsOwnButtonsTakeTouches) {
  openPrompt();
  for (int slot = 1; slot <= 4; ++slot) EXPECT_FALSE(answer(slot)->enabled) << slot;
  EXPECT_TRUE(find("skip")->enabled) << "lifelines stay enabled, the blocker holds them";
  const int clicks = audio.clicks();
  const std::size_t lines = console.lines.size();
  // With a counter above zero, a touch that got through to hint would spend one. At zero it could
  // only ask for the prompt again, which changes nothing.
  state.lifelinesLeft["hint"] = 3;
  for (const char* beneath : {"answer3", "skip", "hint"}) {
    const rt::Rect b = find(beneath)->bounds();
    tapAt(b.centerX(), b.centerY());
  }
  tapAt(5, 5);
  EXPECT_EQ(audio.clicks(), clicks);
  EXPECT_EQ(console.lines.size(), lines);
  EXPECT_EQ(state.lifelinesLeft["hint"], 3);
  EXPECT_EQ(screen(), "ques1");

  question().openPrompt();  // a second opening does nothing
  EXPECT_EQ(promptLayers(), 1);
  down("play");
  EXPECT_EQ(audio.clicks(), clicks + 1);
  EXPECT_TRUE(promptOpen()) << "acts on release";
}

TEST_F(RewardPromptTest, CancelGivesAnOpenQuestionBackAsItWas) {
  startGame();
  // Spends one remove, so its counter goes from 10 to 9 and Cancel has a partly played question to
  // give back.
  down("remove");  // three answers left
  state.lifelinesLeft["hint"] = 0;
  down("hint");
  ASSERT_TRUE(promptOpen());
  const std::string boxes = readBox("skips") + readBox("removes") + readBox("hints");
  tap("cancel");
  EXPECT_FALSE(promptOpen());
  EXPECT_EQ(promptLayers(), 0);
  EXPECT_EQ(answersShown(), 3);
  for (int slot = 1; slot <= 4; ++slot) {
    // The answer taken away by remove has no node, so its slot is null.
    if (answer(slot)) {
      EXPECT_TRUE(reachable(answer(slot))) << slot;
    }
  }
  EXPECT_EQ(state.lifelinesLeft["skip"], 10);
  EXPECT_EQ(state.lifelinesLeft["remove"], 9);
  EXPECT_EQ(state.lifelinesLeft["hint"], 0);
  EXPECT_EQ(readBox("skips") + readBox("removes") + readBox("hints"), boxes);
  EXPECT_EQ(screen(), "ques1");
  // The question can still be won after Cancel.
  tap("answer" + std::to_string(entry().correctAnswer));
  EXPECT_EQ(screen(), "next");
}

TEST_F(RewardPromptTest, CancelOverALostQuestionLeavesTheAnswersDisabled) {
  startGame();
  // Picks a wrong answer whichever one is correct: answer2 if the first is right, otherwise
  // answer1.
  tap(entry().correctAnswer == 1 ? "answer2" : "answer1");
  state.lifelinesLeft["skip"] = 0;
  down("skip");
  ASSERT_TRUE(promptOpen());
  tap("cancel");
  EXPECT_NE(find("shade"), nullptr);
  // No answer was removed here, so all four slots can be read without a null check.
  for (int slot = 1; slot <= 4; ++slot) EXPECT_FALSE(answer(slot)->enabled) << slot;
  down("hint");  // a lifeline still re-opens it
  EXPECT_TRUE(answer(entry().correctAnswer)->enabled);
}

TEST_F(RewardPromptTest, PlaySavesFiveInOrderAndStartsANewGame) {
  openPrompt("skip");
  // Anything but zero, so that the reset checked below can be seen.
  state.numberCorrect = 4;
  // The watch must exist before Play is tapped, as inotify reports only later events.
  // Non-blocking, so that read() fails once the queue is empty and ends the loop instead of
  // hanging.
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  // Sees files renamed into the directory, in the order of the renames; a file written directly
  // under its final name would not show.
  ASSERT_GE(inotify_add_watch(watch, dataDir().c_str(), IN_MOVED_TO), 0);
  tap("play");
  std::vector<std::string> saved;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      auto* event = reinterpret_cast<inotify_event*>(p);
      if (event->len > 0) saved.emplace_back(event->name);
      // Records vary in size: a fixed header, then len bytes of name including its padding.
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
  // The counters in memory differ from the files: skips.json holds 5 while the state holds 10.
  EXPECT_EQ(state.lifelinesLeft["skip"], 10);
  EXPECT_EQ(state.lifelinesLeft["remove"], 10);
  EXPECT_EQ(state.lifelinesLeft["hint"], 50);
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
