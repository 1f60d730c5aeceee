// The results screen "next": what a visit shows, the count, the cheer and its sound, the quip,
// the advertisements, the Next button, and what one visit leaves for the next.
#include <algorithm>
#include <string>

#include "screens/cheers.h"
#include "screens/styles.h"
#include "tests/support/game_fixture.h"

namespace kestrand::testing {
namespace {

// Drives the results screen without playing questions: visit sets the state a question would leave
// and then enters the screen. The fixture's state, audio and random source carry over between
// visits within a test, so counts are often compared with a value read beforehand.
class ResultsScreenTest : public GameFixture {
 protected:
  void SetUp() override { launch(); }

  // Leaves question `level` for the results screen, as the question screen would.
  void visit(int level, bool correct = true) {
    // Going to a question first makes the next step a real entry even when the results screen is
    // already current. It must come before the assignments below, because opening a question sets
    // the level itself.
    goTo("ques1");
    state.level = level;
    state.questionCounts = correct;
    goTo("next");
    // The sound tests measure their delays from this moment.
    entered_ = engine.scheduler().now();
  }
  void goTo(const std::string& name) {
    engine.run([&] { engine.screens().goTo(name); });
    settle();
  }
  // Gives the calls made on one channel, in order, leaving out the click sound so that button
  // presses do not disturb the cheer's expected sequence.
  std::vector<SoundCall> callsOn(int channel) const {
    std::vector<SoundCall> out;
    for (const auto& c : audio.calls) {
      if (c.channel == channel && !(c.what == "play" && c.sound == game().sounds.click)) {
        out.push_back(c);
      }
    }
    return out;
  }
  // The cast is unchecked, so the name must belong to a text node. A null from find stays null,
  // which lets tests check that a text is absent.
  rt::Text* text(const std::string& name) { return static_cast<rt::Text*>(find(name)); }
  int liveChildren(const rt::Group& group) {
    int n = 0;
    // Discarded nodes can still be in the child list, so its plain size would count too many.
    for (const auto& child : group.children()) n += !child->discarded();
    return n;
  }

  double entered_ = 0;
};

// Enters with 6 correct after a right answer, so the count must already read 7 when the screen is
// first drawn. The cheer is random, which is why its text is read from the screen before the
// outline is compared.
TEST_F(ResultsScreenTest, AVisitShowsItsLayersInOrderWithTheCountRaised) {
  state.numberCorrect = 6;
  visit(7);
  EXPECT_EQ(screen(), "next");
  EXPECT_EQ(state.numberCorrect, 7);
  const auto& view = engine.screens().current()->view();
  ASSERT_EQ(liveChildren(view), 1) << "one group for the visit, which the exit empties";
  const Picture seen = look();
  const std::string cheer = text("cheerText")->text;
  EXPECT_EQ(seen.outline(),
            (std::vector<std::string>{"image env1.jpg", "image sorvel5.jpg", "rect",
                                      "text " + cheer, "text 7 /50 Correct", "image next1.png"}));
  const float w = game().w, h = game().h;
  EXPECT_EQ(seen.image("env1.jpg").bounds, contentArea());
  EXPECT_EQ(seen.image("sorvel5.jpg").bounds, contentArea());
  EXPECT_LT(seen.image("sorvel5.jpg").alpha, 1);
  // The panel is reached by position, as the third item of the outline checked above.
  const Seen& panel = seen.drawn()[2];
  EXPECT_EQ(panel.tint, styles::kPanel);
  EXPECT_LT(panel.alpha, 1) << "see-through";
  EXPECT_TRUE(within(panel.bounds, contentArea()));
  EXPECT_FLOAT_EQ(panel.bounds.centerX(), w / 2);
  EXPECT_FLOAT_EQ(panel.bounds.centerY(), h / 2);

  const Seen& score = seen.text("7 /50 Correct");
  EXPECT_EQ(score.font, "arial");
  EXPECT_EQ(score.tint, styles::kOnPanel);
  const Seen& cheering = seen.named("cheerText");
  EXPECT_EQ(cheering.font, "chalkduster");
  EXPECT_EQ(cheering.tint, styles::kOnPanel);
  EXPECT_FLOAT_EQ(cheering.bounds.centerX(), w / 2);
  EXPECT_LT(cheering.bounds.centerY(), h / 2) << "upper half";
  EXPECT_LT(cheering.bounds.y + cheering.bounds.height, score.bounds.y) << "above the score";
  for (const Seen* text : {&score, &cheering}) EXPECT_TRUE(within(text->bounds, panel.bounds));

  // Next starts off the left edge with only a sliver showing, and cannot be pressed yet.
  const Seen& next = seen.named("nextButton");
  EXPECT_LT(next.bounds.x, 0);
  EXPECT_GT(next.bounds.x + next.bounds.width, 0) << "a sliver showing";
  EXPECT_LT(next.bounds.x + next.bounds.width, 50);
  EXPECT_FALSE(next.enabled);
  EXPECT_GT(next.bounds.y, score.bounds.y + score.bounds.height) << "below the score";
  EXPECT_GT(next.bounds.y, h - 250) << "near the bottom edge";
  EXPECT_LE(next.bounds.y + next.bounds.height, panel.bounds.y + panel.bounds.height)
      << "inside the panel";
}

// The twin must make the same calls as the screen in the same order: range(1, 43) for a cheer and
// range(1, 7) for a quip, once per visit. One extra draw on the screen's side would put the two
// out of step from then on.
TEST_F(ResultsScreenTest, CheersAndQuipsAreDrawnFromTheirTablesAtRandom) {
  rt::Random twin{42};  // the fixture's random source, seeded alike, draws the same numbers
  for (int round = 0; round < 60; ++round) {
    // Two right answers, then a wrong one: rounds 0 and 1 cheer and round 2 gives a quip, so 60
    // rounds make 40 cheers and 20 quips.
    const bool correct = round % 3 != 2;
    const int before = state.numberCorrect;
    // The level runs from 1 to 49 and wraps, round 48 giving 49 and round 49 giving 1. Question 50
    // is kept out because it is followed by something other than the next question.
    visit(1 + round % 49, correct);
    SCOPED_TRACE("round " + std::to_string(round));
    if (correct) {
      // Draws start at 1 and the table at 0, hence the subtraction.
      const Cheer& expected = kCheers[twin.range(1, 43) - 1];
      ASSERT_NE(text("cheerText"), nullptr);
      EXPECT_EQ(text("cheerText")->text, expected.phrase);
      EXPECT_FLOAT_EQ(text("cheerText")->size, expected.size);
      EXPECT_EQ(text("quipText"), nullptr);
      EXPECT_EQ(state.numberCorrect, before + 1);
    } else {
      ASSERT_NE(text("quipText"), nullptr);
      EXPECT_EQ(text("quipText")->text, kQuips[twin.range(1, 7) - 1]);
      EXPECT_EQ(text("cheerText"), nullptr);
      EXPECT_EQ(state.numberCorrect, before);
    }
    EXPECT_TRUE(state.questionCounts) << "set back after reading";
    EXPECT_NE(findText(std::to_string(state.numberCorrect) + " /50 Correct"), nullptr);
  }
}

TEST_F(ResultsScreenTest, AQuipIsWrappedArialAndSilent) {
  state.numberCorrect = 3;
  visit(4, false);
  const rt::Text& quip = *text("quipText");
  EXPECT_EQ(quip.font, "arial");
  EXPECT_FLOAT_EQ(quip.size, 60);
  EXPECT_FLOAT_EQ(quip.wrapWidth, 650);
  EXPECT_EQ(quip.align, rt::TextAlign::Center);
  EXPECT_FLOAT_EQ(quip.x, game().w / 2);
  EXPECT_LT(quip.y, findText("3 /50 Correct")->y);
  // Far beyond the 100 ms at which a cheer would start, so silence here means that no sound was
  // scheduled.
  advance(5000);
  EXPECT_TRUE(callsOn(16).empty());
  EXPECT_EQ(state.numberCorrect, 3);
  EXPECT_TRUE(state.questionCounts);
}

// Brackets the start of the sound, nothing at 90 ms and three calls by 110 ms, then checks their
// exact time and order. The volume is set before play, so the sound does not begin at whatever
// level the channel had.
TEST_F(ResultsScreenTest, TheCheerSoundStarts100msAfterEntryAndIsCutOnExit) {
  visit(1);
  advance(90);
  EXPECT_TRUE(callsOn(16).empty());
  advance(20);
  const double at = entered_ + 100;
  const std::vector<SoundCall> cheer = {
      {"volume", 0, 16, 0, 0, 0.2f, at},
      {"play", game().sounds.cheers, 16, 0, 4000, 0, at},
      {"fade", 0, 16, 0, 4000, 0, at},
  };
  EXPECT_EQ(callsOn(16), cheer);
  // The button accepts a press after its slide of about a second. At 1110 ms after entry it is in
  // place.
  advance(1000);
  tap("nextButton");
  advance(600);
  ASSERT_EQ(screen(), "ques2");
  auto calls = callsOn(16);
  // Three calls from the start of the cheer and two from the exit. The assertion also protects the
  // indexing below.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[3].what, "rewind");
  EXPECT_EQ(calls[4].what, "stop");
  // The tap comes at about 1110 ms and the fade-out takes 250 ms, so the cut is due near 1360 ms.
  // The tolerance of 40 allows for that and for frame steps.
  EXPECT_NEAR(calls[3].at, entered_ + 1100 + 250, 40) << "when the fade-out ends";
}

// Because the screen stays loaded, a timer from an earlier visit could play its cheer into a later
// one. Counting the explicit waits, the old timer would have fired after 60 + 80 = 140 ms, while
// the new visit is just 80 ms old and must still be silent. Another 40 ms brings exactly one play.
TEST_F(ResultsScreenTest, ATimerOfALeftVisitNeverFires) {
  visit(1);
  goTo("ques2");  // left before its cheer was due
  advance(60);
  visit(2);  // the screen is still loaded; a new visit begins
  advance(80);
  EXPECT_EQ(std::count_if(audio.calls.begin(), audio.calls.end(),
                          [](const SoundCall& c) { return c.what == "play" && c.channel == 16; }),
            0)
      << "the first visit's timer was due here";
  advance(40);
  auto plays = callsOn(16);
  ASSERT_EQ(std::count_if(plays.begin(), plays.end(),
                          [](const SoundCall& c) { return c.what == "play"; }),
            1);
}

// Separates loading from visiting: the immersive request is made once per load, while the contents
// are built on entry and emptied on exit. Comparing the screen pointer shows that the second visit
// uses the same object.
TEST_F(ResultsScreenTest, StaysLoadedAcrossVisitsEachStartingFromAnEmptyView) {
  const int immersive = native.immersiveRequests;
  visit(1);
  EXPECT_EQ(native.immersiveRequests, immersive + 1) << "the load step";
  rt::Screen* loaded = engine.screens().find("next");
  goTo("ques2");
  EXPECT_EQ(liveChildren(loaded->view()), 0) << "the exit empties the view";
  visit(2);
  EXPECT_EQ(engine.screens().find("next"), loaded);
  EXPECT_EQ(native.immersiveRequests, immersive + 1) << "not loaded again";
  EXPECT_EQ(liveChildren(loaded->view()), 1);
  // A second button would mean that the earlier visit's nodes had survived under the new ones.
  EXPECT_EQ(countIf([](const rt::Node& n) { return n.name == "nextButton"; }), 1);
  EXPECT_EQ(countIf([](const rt::Node& n) {
              return n.kind() == rt::Node::Kind::Image &&
                     static_cast<const rt::Image&>(n).file == "env1.jpg";
            }),
            1);

  goTo("ques3");
  // The screen is removed after it has been left, so the next visit has to load it again and
  // repeat the load step.
  engine.run([&] { engine.screens().remove("next"); });
  visit(3);
  EXPECT_EQ(native.immersiveRequests, immersive + 2) << "loaded again after its removal";
}

// Opens three questions in a row, the first and last among them, then checks all 50 names, so a
// loop in the screen that stops one short would be caught.
TEST_F(ResultsScreenTest, EveryEntryDiscardsTheFiftyQuestionScreens) {
  for (const char* name : {"ques1", "ques7", "ques50"}) goTo(name);
  state.level = 50;
  goTo("next");
  for (int n = 1; n <= 50; ++n) {
    EXPECT_FALSE(engine.screens().isLoaded("ques" + std::to_string(n))) << n;
  }
  EXPECT_TRUE(engine.screens().isLoaded("next"));
}

TEST_F(ResultsScreenTest, AdvertisementsFollowQuestions8To40InStepsOf8Only) {
  for (int level = 1; level <= 50; ++level) {
    const int before = ads.shows();
    visit(level, level % 2 == 0);
    // True for 8, 16, 24, 32 and 40. Question 48 is a multiple of 8 as well but lies past the
    // limit.
    const bool expected = level % 8 == 0 && level <= 40;
    EXPECT_EQ(ads.shows() - before, expected ? 1 : 0) << "after question " << level;
  }
}

TEST_F(ResultsScreenTest, NextSlidesInDisabledThenClicksGrowsAndLeadsOn) {
  visit(7);
  advance(500);
  // The reference stays in use through the slide and the press, so its position and scale can be
  // followed on the same node.
  rt::Node& next = *find("nextButton");
  EXPECT_GT(next.x, -190);
  EXPECT_LT(next.x, game().w / 2);
  tapAt(next.x, next.y);
  // A second touch away from the centre still lands where the button is passing, in case just part
  // of it ignored touches.
  tapAt(next.x + 100, next.y);
  EXPECT_EQ(audio.clicks(), 0) << "a touch during the slide does nothing";
  EXPECT_FLOAT_EQ(next.scaleX, 1);
  EXPECT_EQ(screen(), "next");
  // Brings the time since entry to 1020 ms, just past the end of the slide.
  advance(520);
  EXPECT_FLOAT_EQ(next.x, game().w / 2);
  EXPECT_TRUE(next.enabled);

  down("nextButton");
  EXPECT_EQ(audio.clicks(), 1);
  EXPECT_FLOAT_EQ(next.scaleX, 1.2f);
  EXPECT_FLOAT_EQ(next.scaleY, 1.2f);
  up("nextButton");
  // Disabled on release, so a second tap during the fade cannot press it again.
  EXPECT_FALSE(next.enabled);
  advance(240);
  EXPECT_EQ(screen(), "next") << "fading out over 250 ms";
  advance(300);
  EXPECT_EQ(screen(), "ques8");
}

// A key (or a pad's A or Start) pressed while Next slides in ends the slide at once and presses
// it; a key that presses nothing leaves the slide alone.
TEST_F(ResultsScreenTest, EnterWhileNextSlidesInEndsTheSlideAndPressesNext) {
  // Tries the key at the very start, in the middle and 10 ms before the slide would end by itself.
  for (const double after : {0.0, 500.0, 990.0}) {
    SCOPED_TRACE("pressed " + std::to_string(after) + " ms after entry");
    visit(7);
    advance(after);
    rt::Node& next = *find("nextButton");
    engine.key(rt::keyFromName("Tab"));
    engine.key(rt::keyFromName("1"));
    EXPECT_LT(next.x, game().w / 2) << "other keys leave the slide alone";
    // Clicks add up over the three rounds, so each round compares with the count just before its
    // own key press.
    const int clicks = audio.clicks();
    engine.key(rt::keyFromName("Return"));
    EXPECT_FLOAT_EQ(next.x, game().w / 2);
    EXPECT_EQ(audio.clicks(), clicks + 1) << "pressed, once";
    advance(550);
    EXPECT_EQ(screen(), "ques8");
  }
}

TEST_F(ResultsScreenTest, NextOpensTheQuestionAfterLevel) {
  struct Case {
    int level;
    const char* opens;
  };
  // The level counts from 1 and the next screen is level plus one. Question 49 is the last that
  // leads to another question.
  for (const Case& c : {Case{1, "ques2"}, Case{7, "ques8"}, Case{49, "ques50"}}) {
    visit(c.level);
    // Waits out the slide, since a tap before its end would be ignored.
    advance(1000);
    tap("nextButton");
    advance(500);
    EXPECT_EQ(screen(), c.opens) << "after question " << c.level;
  }
}

// After question 50 the press opens the final result on this same screen instead of a question.
// Since the screen does not change, a repeated tap could build the result twice. The test taps the
// same place again, at once and 3 seconds later, and expects one click and one result group.
TEST_F(ResultsScreenTest, OneVisitLeadsOnOnlyOnce) {
  visit(50);
  advance(1000);
  rt::Node& next = *find("nextButton");
  // The place is copied before the press, so the later taps do not depend on the button still
  // being there.
  const rt::Rect where = next.bounds();
  tap("nextButton");
  EXPECT_EQ(screen(), "next") << "after the last question no screen opens";
  EXPECT_NE(find("result_group"), nullptr);
  tapAt(where.centerX(), where.centerY());
  advance(3000);  // before "yes" arrives over the same place
  tapAt(where.centerX(), where.centerY());
  EXPECT_EQ(audio.clicks(), 1);
  EXPECT_EQ(countIf([](const rt::Node& n) { return n.name == "result_group"; }), 1);
  EXPECT_EQ(screen(), "next");
}

TEST(CheerTablesTest, OnlyCheer24HasTheTypographicApostropheAndQuipsHaveTwoOrFourLines) {
  const std::string curly = "\u2019";
  for (int n = 1; n <= kCheerCount; ++n) {
    // The loop counts cheers from 1 while the table starts at 0, so number 24 is kCheers[23].
    // Comparing the two booleans checks both sides: it must have the curly apostrophe and the
    // others must not.
    EXPECT_EQ(std::string(kCheers[n - 1].phrase).find(curly) != std::string::npos, n == 24) << n;
  }
  for (std::string_view quip : kQuips) {
    EXPECT_EQ(quip.find(curly), std::string_view::npos) << quip;
    const auto breaks = std::count(quip.begin(), quip.end(), '\n');
    // One break makes two lines and three breaks make four, so a three-line quip fails.
    EXPECT_TRUE(breaks == 1 || breaks == 3) << quip;
    // No space may stand beside a break on either side, since the breaks themselves already
    // separate the words.
    EXPECT_EQ(quip.find(" \n"), std::string_view::npos) << quip;
    EXPECT_EQ(quip.find("\n "), std::string_view::npos) << quip;
  }
}

}  // namespace
}  // namespace kestrand::testing
