// Playing without the picture: the focus order of every screen, the accessible view a screen
// reader's mirror shows and presses through, what is announced, and reduced motion.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/accessible_view.h"
#include "screens/final_score.h"
#include "tests/support/quiz_fixture.h"

namespace kestrand::testing {
namespace {

using nlohmann::json;

// What one game shows over time, for comparing two runs.
struct GameRun {
  std::vector<std::string> trace;  // screen changes and Next's place, by game time
  std::vector<std::string> console;
  std::vector<SoundCall> sounds;
  std::vector<std::vector<Seen>> atRest;
  float darkest = 0;  // the fade curtain's most
};

class AccessibilityTest : public QuizFixture {
 protected:
  rt::KeyFocus& focus() { return session->keys.focus(); }
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (const rt::Node* control : focus().controls()) names.push_back(control->name);
    return names;
  }
  // The first Tab on the screen, then each Tab after it.
  std::vector<std::string> tabs(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
      engine.key({.key = rt::Key::Tab});
      names.push_back(focus().focused() ? focus().focused()->name : "");
    }
    return names;
  }
  // The correct answer of the question on show, released.
  void answerRight() { tap("answer" + std::to_string(entry().correctAnswer)); }
  int wrongSlot() { return entry().correctAnswer == 1 ? 2 : 1; }
  void answerWrong() { tap("answer" + std::to_string(wrongSlot())); }
  // A lifeline acts on touch-down, and goes.
  void use(const std::string& lifeline) {
    down(lifeline);
    engine.touch(rt::TouchPhase::Ended, 0, 0);
    settle();
  }

  // Start, a right answer, Next, a wrong answer and a skip, each left to come to rest.
  GameRun play(bool reduced) {
    engine.setReducedMotion(reduced);
    launch();
    GameRun run;
    std::string last;
    const rt::Node& curtain = *engine.root().children()[1];
    engine.addAfterAdvance(&run, [&] {
      run.darkest = std::max(run.darkest, curtain.alpha);
      std::string now = screen();
      if (const rt::Node* next = find("nextButton")) {
        now += " next at " + std::to_string(static_cast<int>(next->x)) +
               (next->enabled ? " pressable" : "");
      }
      if (now != last) {
        run.trace.push_back(std::to_string(engine.scheduler().now()) + " " + now);
        last = now;
      }
    });
    const auto rest = [&] {
      settle();
      advance(1200);
      run.atRest.push_back(look().drawn());
    };
    tap("start");  // a fade of 200 ms
    rest();
    answerRight();
    rest();
    tap("nextButton");  // a fade of 500 ms
    rest();
    answerWrong();
    use("skip");
    rest();
    run.console = console.lines;
    run.sounds = audio.calls;
    engine.removeAfterAdvance(&run);
    return run;
  }
};

// A second game beside the test's own.
struct OtherGame : AccessibilityTest {
  void TestBody() override {}
  using AccessibilityTest::play;
};

TEST_F(AccessibilityTest, EveryScreenHasItsOwnFocusOrderStartingWithItsMainControl) {
  launch();
  EXPECT_EQ(tabs(5), (std::vector<std::string>{"start", "review", "email", "text", "start"}));
  tap("start");
  EXPECT_EQ(order(), (std::vector<std::string>{"answer1", "answer2", "answer3", "answer4", "skip",
                                               "remove", "hint"}));
  answerWrong();  // the lost question: only the lifelines lead on
  EXPECT_EQ(order(), (std::vector<std::string>{"skip", "remove", "hint"}));
  state.lifelinesLeft.at("remove") = 0;
  tap("remove");  // the prompt: nothing beneath it
  EXPECT_EQ(order(), (std::vector<std::string>{"play", "cancel"}));
  tap("cancel");

  goQuestion(50);
  answerRight();
  EXPECT_EQ(order(), std::vector<std::string>{}) << "Next while it slides in";
  advance(1000);
  EXPECT_EQ(tabs(1), std::vector<std::string>{"nextButton"});
  tap("nextButton");
  advance(4000);
  EXPECT_EQ(order(), (std::vector<std::string>{"yes", "no"}));
  tap("no");
  EXPECT_EQ(order(), (std::vector<std::string>{"reviewButton", "No"}));
}

TEST_F(AccessibilityTest, TheAccessibleViewFollowsThePictureAndPressesThroughTheTapPath) {
  std::vector<json> shown;
  std::vector<std::string> said;
  launch();
  rt::AccessibleView view(engine, focus(), metrics,
                          {.changed = [&](const json& d) { shown.push_back(d); },
                           .announce = [&](const std::string& t) { said.push_back(t); }});
  advance(40);
  ASSERT_FALSE(shown.empty());
  const auto names = [](const json& d) {
    std::vector<std::string> out;
    for (const auto& item : d["items"]) {
      out.push_back(item["role"].get<std::string>() + ":" + item["name"].get<std::string>() +
                    (item["pressable"] || item["role"] == "text" ? "" : " (not pressable)"));
    }
    return out;
  };
  EXPECT_EQ(names(shown.back()),
            (std::vector<std::string>{"button:Start", "button:Rate & Review",
                                      "button:Share by e-mail", "button:Share by SMS"}));
  EXPECT_TRUE(shown.back()["focused"].is_null());
  ASSERT_TRUE(view.focus(1));
  advance(40);
  EXPECT_EQ(shown.back()["focused"], 1);
  EXPECT_EQ(focus().focused()->name, "review");
  ASSERT_TRUE(view.press(0));
  settle();
  advance(40);
  ASSERT_EQ(screen(), "ques1");
  EXPECT_EQ(audio.clicks(), 1) << "a press is a tap: its click sounds";

  const QuestionEntry& q = entry();
  const std::string progress = "1/50";
  std::vector<std::string> expected = {"text:" + progress, "text:" + q.prompt};
  for (const std::string& answer : q.answers) expected.push_back("button:" + answer);
  for (const char* lifeline : {"Skip, 10 left", "Remove, 10 left", "Hint, 50 left"}) {
    expected.push_back(std::string("button:") + lifeline);
  }
  EXPECT_EQ(names(shown.back()), expected);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].substr(0, said[0].find('\n')), "Question 1 of 50. " + q.prompt);

  // Agrees with the picture: each item stands where its object is drawn.
  const Picture picture = look();
  for (const auto& item : shown.back()["items"]) {
    const std::string name = item["name"];
    const rt::Rect b{item["bounds"]["x"], item["bounds"]["y"], item["bounds"]["w"],
                     item["bounds"]["h"]};
    if (item["role"] == "text") {
      EXPECT_EQ(picture.text(name).bounds, b) << name;
    }
  }

  // A wrong answer: said with its answer, then the overlay; the answers no longer press.
  said.clear();
  const std::size_t wrong = 2 + static_cast<std::size_t>(wrongSlot() - 1);
  ASSERT_TRUE(view.press(wrong));
  settle();
  advance(40);
  EXPECT_EQ(said,
            (std::vector<std::string>{"Wrong: " + q.answers[wrong - 2], "Incorrect Answer!"}));
  EXPECT_FALSE(view.press(wrong)) << "covered by the overlay";
  const std::vector<std::string> lost = names(shown.back());
  EXPECT_NE(std::find(lost.begin(), lost.end(), "text:Incorrect Answer!"), lost.end());
  EXPECT_NE(
      std::find(lost.begin(), lost.end(), "button:" + q.answers[wrong - 2] + " (not pressable)"),
      lost.end());

  // The hint re-opens it: said, shown as text, the lifeline's count lowered in its name.
  said.clear();
  use("hint");
  advance(40);
  EXPECT_EQ(said, std::vector<std::string>{"Hint: " + q.hintText});
  const std::vector<std::string> hinted = names(shown.back());
  EXPECT_NE(std::find(hinted.begin(), hinted.end(), "text:" + q.hintText), hinted.end());
  EXPECT_EQ(std::find(hinted.begin(), hinted.end(), "button:Hint, 49 left"), hinted.end())
      << "a used hint is gone from the screen";

  said.clear();
  use("remove");
  advance(40);
  EXPECT_EQ(said, std::vector<std::string>{
                      "Removed: " + q.answers[static_cast<std::size_t>(q.removedAnswer - 1)]});
}

TEST_F(AccessibilityTest, ResultsAndTheFinalScoreAreAnnounced) {
  std::vector<std::string> said;
  launch();
  rt::AccessibleView view(
      engine, focus(), metrics,
      {.changed = nullptr, .announce = [&](const std::string& t) { said.push_back(t); }});
  tap("start");
  said.clear();
  answerRight();
  advance(40);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(
      said[0],
      "Right: " + bank.entry(1).answers[static_cast<std::size_t>(bank.entry(1).correctAnswer - 1)]);
  const auto* cheer = static_cast<rt::Text*>(find("cheerText"));
  ASSERT_NE(cheer, nullptr);
  EXPECT_EQ(said[1], "1 /50 Correct\n" + cheer->text);

  goQuestion(50);
  state.questionCounts = false;
  answerWrong();
  use("skip");
  advance(1000);
  said.clear();
  tap("nextButton");
  advance(40);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Final Score\n" + std::to_string(state.numberCorrect) + " /50 Correct\n" +
                         std::string(gradedMessage(state.numberCorrect)));
}

// The same game with and without reduced motion: the same screens at the same moments, the
// same console lines and sounds, and at rest the same picture; only the fades' black and the
// slide are gone.
// The same game with and without reduced motion: the same screens at the same moments, the
// same console lines and sounds, and at rest the same picture; only the fades' black and the
// slide are gone.
TEST_F(AccessibilityTest, ReducedMotionMakesFadesAndTheSlideInstantAndChangesNothingElse) {
  const GameRun moving = play(false);
  const GameRun still = OtherGame().play(true);
  EXPECT_EQ(still.console, moving.console);
  EXPECT_EQ(still.sounds, moving.sounds);
  ASSERT_EQ(still.atRest.size(), moving.atRest.size());
  for (std::size_t i = 0; i < still.atRest.size(); ++i) {
    ASSERT_EQ(still.atRest[i].size(), moving.atRest[i].size()) << "rest " << i;
    for (std::size_t j = 0; j < still.atRest[i].size(); ++j) {
      const Seen &a = still.atRest[i][j], &b = moving.atRest[i][j];
      EXPECT_TRUE(a.name == b.name && a.text == b.text && a.image == b.image &&
                  a.bounds == b.bounds && a.alpha == b.alpha && a.tint == b.tint)
          << "rest " << i << ": " << a.name << a.text << a.image;
    }
  }
  EXPECT_GT(moving.darkest, 0.9f);
  EXPECT_EQ(still.darkest, 0) << "no fade to black";

  // The screens change at the same moments, and Next becomes pressable at the same moment;
  // without motion it stands at its place (x 400) from the first.
  const auto changes = [](const GameRun& run) {
    std::vector<std::string> out;
    for (const std::string& line : run.trace) {
      const auto at = line.find(" next at ");
      const bool pressable = line.find("pressable") != std::string::npos;
      if (at == std::string::npos || pressable) {
        out.push_back(line.substr(0, at) + (pressable ? " pressable" : ""));
      }
    }
    return out;
  };
  EXPECT_EQ(changes(still), changes(moving));
  EXPECT_GT(moving.trace.size(), still.trace.size()) << "Next moved in the first run";
  for (const std::string& line : still.trace) {
    if (line.find(" next at ") != std::string::npos) {
      EXPECT_NE(line.find(" next at 400"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace kestrand::testing
