// The final score panels over the results screen after question 50: the graded message, the
// sponsor and review prompts, and the way back to a new game.
#include <string>

#include "screens/final_score.h"
#include "screens/styles.h"
#include "tests/support/game_fixture.h"

namespace kestrand::testing {
namespace {

// The second line begins with two spaces, and the texts are compared whole, so both the line break
// and those spaces must stay.
constexpr const char* kTopMessage =
    "Thank you for playing, you are a real #1 fan, you knew all the questions!!!\n"
    "  The others are just faking it!!!";
// Compared as a whole string with what the review button hands to native.urls, so the path and the
// query both count.
constexpr const char* kStoreLink =
    "https://store.example/store/apps/details?id=com.fernwick.games.kestrand";

// Each test gets a freshly launched game and jumps to its end: finishGame writes the count and
// level into the shared state, enters "next" and releases Next, which puts the panels up as
// overlays over that screen. From there answered() gets past the sponsor panel to the review
// prompt, and a tap on "No" leads back to "start". The calls have to come in that order, since
// each button exists only once the step before it is done.
class FinalScoreTest : public GameFixture {
 protected:
  void SetUp() override { launch(); }

  // Leaves question 50 with `counted` questions counted before it, and releases Next.
  void finishGame(int counted, bool lastCounts = true) {
    // Every question screen removes "start" when created, so the title screen loads anew.
    engine.run([&] { engine.screens().remove("start"); });
    state.numberCorrect = counted;
    state.level = 50;
    // When question 50 counts, the final total is one higher than `counted`: 49 becomes 50. When
    // it does not, 40 stays 40.
    state.questionCounts = lastCounts;
    engine.run([&] { engine.screens().goTo("next"); });
    settle();
    advance(1000);
    tap("nextButton");
  }
  void answered(const std::string& button) {
    // The sponsor panel's buttons arrive 4000 ms after the panel itself, so an earlier tap would
    // find no button.
    advance(4000);
    tap(button);
  }
  // The cast is unchecked, so `name` must belong to a group. A null from find() stays null, which
  // lets tests use this to ask whether a panel is up.
  rt::Group* group(const std::string& name) { return static_cast<rt::Group*>(find(name)); }
  // Looks at direct children only and keeps their order, so the indexes in the tests are the
  // panel's own order. The pointers are borrowed from the panel and must not outlive its children.
  std::vector<const rt::Text*> texts(const rt::Group& panel) {
    std::vector<const rt::Text*> out;
    for (const auto& child : panel.children()) {
      // A discarded node can still sit among the children until it is released, so it is filtered
      // out here.
      if (child->kind() == rt::Node::Kind::Text && !child->discarded()) {
        out.push_back(static_cast<const rt::Text*>(child.get()));
      }
    }
    return out;
  }

  // Counts top-level overlays only. Each comparison adds 0 or 1, so discarded ones still waiting
  // for release do not count.
  int liveOverlays() {
    int n = 0;
    for (const auto& child : engine.overlays().children()) n += !child->discarded();
    return n;
  }
};

TEST_F(FinalScoreTest, TheGradedMessageFollowsTheFinalCount) {
  struct Case {
    int counted;  // before question 50
    bool lastCounts;
    int total;
    const char* message;
  };
  // The totals sit on the edges of each grade: 50 alone, 49 and 40, 39 and 30, then 29 and 0.
  // Shifting a limit by one makes one of these rows fail.
  const Case cases[] = {
      {49, true, 50, kTopMessage},
      {48, true, 49, "Wonderful job, only got a few wrong, one of the best!"},
      {40, false, 40, "Wonderful job, only got a few wrong, one of the best!"},
      {38, true, 39, "Great Job, you did very well!"},
      {30, false, 30, "Great Job, you did very well!"},
      {28, true, 29, "Not bad, Give it another try!!!"},
      {0, false, 0, "Not bad, Give it another try!!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("final count " + std::to_string(c.total));
    finishGame(c.counted, c.lastCounts);
    ASSERT_NE(group("result_group"), nullptr);
    const auto shown = texts(*group("result_group"));
    // Fatal on a mismatch, because the lines below index all four texts.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0]->text, "Final Score");
    EXPECT_EQ(shown[1]->text, std::to_string(c.total) + " /50 Correct");
    EXPECT_EQ(shown[2]->text, c.message);
    EXPECT_EQ(shown[3]->text,
              "Thank you for playing. If you enjoyed my trivia game, can you please help out by "
              "downloading and playing a free game from our sponsor pool. It really makes a "
              "difference!");
    // Leave the panels for a new game, as a player would.
    answered("no");
    // Names are case-sensitive: "no" belongs to the sponsor panel and "No" to the review prompt,
    // so leaving takes both taps.
    tap("No");
    advance(600);
    ASSERT_EQ(screen(), "start");
  }
  // Compares everything from the first line break on, which pins the leading spaces of the second
  // line separately from the table above.
  EXPECT_EQ(std::string(gradedMessage(50)).substr(std::string(gradedMessage(50)).find('\n')),
            "\n  The others are just faking it!!!");
}

TEST_F(FinalScoreTest, ResultPanelTextsRunTopDownInMarkerFeltInsideTheBackdrop) {
  // Question 50 counts by default, so 49 before it gives the "50 /50 Correct" looked up below.
  finishGame(49);
  const Picture seen = look();
  const Seen& title = seen.text("Final Score");
  ASSERT_GE(title.depth, 1u);
  // Depth is the position in drawing order, so the node just before the title is the panel's
  // backdrop. The check above keeps the subtraction from going below zero.
  const Seen& backdrop = seen.drawn()[title.depth - 1];
  EXPECT_EQ(backdrop.type, "rect");
  EXPECT_EQ(backdrop.tint, styles::kPanel);
  EXPECT_EQ(backdrop.alpha, 1) << "the results do not show through";
  EXPECT_TRUE(within(backdrop.bounds, contentArea()));
  EXPECT_FLOAT_EQ(backdrop.bounds.centerX(), game().w / 2);
  EXPECT_GT(backdrop.bounds.height, game().h * 0.9f) << "nearly the whole height";

  // Listed in the expected order from top to bottom, because the loop compares each text with the
  // one before it.
  const std::vector<const Seen*> texts = {&title, &seen.text("50 /50 Correct"),
                                          &seen.text(kTopMessage), &seen.named("sponsorText")};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]->text);
    EXPECT_EQ(texts[i]->font, "marker felt");
    EXPECT_EQ(texts[i]->tint, styles::kOnPanel);
    EXPECT_FLOAT_EQ(texts[i]->bounds.centerX(), game().w / 2);
    EXPECT_TRUE(within(texts[i]->bounds, backdrop.bounds));
    EXPECT_EQ(texts[i]->depth, title.depth + i) << "the panel's parts in order";
    if (i > 0) {
      EXPECT_LT(texts[i]->size, texts[i - 1]->size) << "smaller than the one above";
      EXPECT_GT(texts[i]->bounds.centerY(), texts[i - 1]->bounds.centerY()) << "below it";
    }
  }
  EXPECT_LT(seen.named("sponsorText").bounds.width, backdrop.bounds.width) << "wrapped";
  // The review panel already exists at this point but is invisible, so its text must not appear in
  // the picture.
  EXPECT_FALSE(
      seen.shows("Thank you for playing. If you enjoyed my trivia game, please leave a "
                 "nice review in the Google Play store."))
      << "the review panel is hidden";
}

TEST_F(FinalScoreTest, YesAndNoArriveAfter4000msBelowTheTexts) {
  finishGame(10);
  advance(3990);
  EXPECT_FALSE(look().shows("yes"));
  EXPECT_FALSE(look().shows("no"));
  // Together with the 3990 ms above this makes 4010, so the two looks lie 10 ms either side of the
  // arrival.
  advance(20);
  const Picture seen = look();
  const Seen &yes = seen.named("yes"), &no = seen.named("no");
  const Seen &yesText = seen.text("yes"), &noText = seen.text("no");
  EXPECT_EQ(yes.image, "template.png");
  EXPECT_EQ(no.image, "template.png");
  EXPECT_GT(yes.bounds.width, no.bounds.width) << "yes is the bigger button";
  EXPECT_GT(yes.bounds.y,
            seen.named("sponsorText").bounds.y + seen.named("sponsorText").bounds.height)
      << "below the sponsor request";
  EXPECT_GE(no.bounds.y, yes.bounds.y + yes.bounds.height) << "no below yes";
  EXPECT_LE(no.bounds.y + no.bounds.height, game().h - 20) << "inside the backdrop";
  EXPECT_EQ(yesText.tint, styles::kGoLabel);
  EXPECT_EQ(noText.tint, styles::kStopLabel);
  EXPECT_GT(yesText.size, noText.size);
  // Each label is a node of its own, so nothing but matching centres and a later place in the
  // drawing order makes it look like part of its button.
  for (const auto& [button, label] : {std::pair{&yes, &yesText}, std::pair{&no, &noText}}) {
    EXPECT_GT(label->depth, button->depth) << "drawn over its button";
    EXPECT_FLOAT_EQ(label->bounds.centerX(), button->bounds.centerX());
    EXPECT_FLOAT_EQ(label->bounds.centerY(), button->bounds.centerY());
  }
}

TEST_F(FinalScoreTest, YesShowsTheReviewPromptAndAnAdvertisementNoOnlyThePrompt) {
  struct Case {
    const char* button;
    int adverts;
  };
  for (const Case& c : {Case{"yes", 1}, Case{"no", 0}}) {
    SCOPED_TRACE(c.button);
    finishGame(20);
    // Taken after finishGame, because both totals run on through the loop and releasing Next adds
    // a click of its own.
    const int ads0 = ads.shows(), clicks0 = audio.clicks();
    advance(4000);
    // Press and release are sent apart so that the moment between them can be checked: the panel
    // must change on release alone.
    down(c.button);
    EXPECT_FLOAT_EQ(find(c.button)->scaleX, 1) << "no size change";
    EXPECT_EQ(group("reward_group"), nullptr) << "nothing on touch-down";
    up(c.button);
    settle();
    EXPECT_EQ(group("result_group"), nullptr) << "discarded with its buttons";
    EXPECT_EQ(find("yes"), nullptr);
    EXPECT_EQ(find("no"), nullptr);
    ASSERT_NE(group("reward_group"), nullptr);
    EXPECT_EQ(ads.shows() - ads0, c.adverts);
    EXPECT_EQ(audio.clicks(), clicks0);
    EXPECT_EQ(screen(), "next");
    // Goes back to the title screen, so the second case starts from the same place as the first.
    tap("No");
    advance(600);
  }
}

TEST_F(FinalScoreTest, TheReviewPromptListsItsPartsTopDown) {
  finishGame(20);
  // "no" reaches the same prompt as "yes" but brings no advertisement with it.
  answered("no");
  const Picture seen = look();
  const Seen& request = seen.text(
      "Thank you for playing. If you enjoyed my trivia game, please leave a nice review in the "
      "Google Play store.");
  EXPECT_EQ(request.font, "marker felt");
  EXPECT_EQ(request.tint, styles::kOnPanel);
  EXPECT_FLOAT_EQ(request.bounds.centerX(), game().w / 2);
  const Seen &review = seen.named("reviewButton"), &no = seen.named("No");
  const Seen& noText = seen.text("No");
  EXPECT_EQ(review.image, "review-button.png");
  EXPECT_EQ(no.image, "template.png");
  EXPECT_GT(review.bounds.y, request.bounds.y + request.bounds.height) << "below the request";
  EXPECT_GE(no.bounds.y, review.bounds.y + review.bounds.height) << "No below the review";
  EXPECT_LE(no.bounds.y + no.bounds.height, game().h - 20) << "inside the backdrop";
  EXPECT_LT(no.bounds.width, review.bounds.width);
  EXPECT_EQ(noText.tint, styles::kStopLabel);
  EXPECT_GT(noText.depth, no.depth);
  EXPECT_FLOAT_EQ(noText.bounds.centerY(), no.bounds.centerY());
  EXPECT_TRUE(within(noText.bounds, no.bounds));
}

TEST_F(FinalScoreTest, TheHiddenReviewPromptTakesNoTouch) {
  finishGame(20);
  rt::Group* reward = nullptr;
  // group() gives null for the prompt while it is hidden, so the overlays are walked directly to
  // get at it.
  for (const auto& child : engine.overlays().children()) {
    if (child->name == "reward_group") reward = static_cast<rt::Group*>(child.get());
  }
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(reward->visible);
  for (const auto& child : reward->children()) {
    // Every child that would take a touch is tapped at its centre. A touch that got through to the
    // review button would leave a URL, and one to "No" would have faded to "start" within the 600
    // ms below.
    if (!child->takesTouches()) continue;
    tapAt(child->bounds().centerX(), child->bounds().centerY());
  }
  EXPECT_TRUE(native.urls.empty());
  advance(600);
  EXPECT_EQ(screen(), "next");
  EXPECT_NE(group("result_group"), nullptr);
}

TEST_F(FinalScoreTest, TheReviewButtonOpensTheStorePageOncePerTapSilently) {
  finishGame(20);
  answered("yes");
  down("reviewButton");
  // A move with the finger down must not open the page. Only the release does, so the two full
  // presses give exactly two links.
  engine.touch(rt::TouchPhase::Moved, find("reviewButton")->x, find("reviewButton")->y);
  EXPECT_TRUE(native.urls.empty());
  up("reviewButton");
  tap("reviewButton");
  EXPECT_EQ(native.urls, (std::vector<std::string>{kStoreLink, kStoreLink}));
  EXPECT_EQ(audio.clicks(), 1) << "only Next's";
  EXPECT_NE(group("reward_group"), nullptr) << "the prompt stays";
}

TEST_F(FinalScoreTest, NoDiscardsThePromptAtOnceAndFadesToANewGame) {
  finishGame(44);
  answered("no");
  console.lines.clear();
  // All three differ from their starting values of 10, 10 and 50, so the checks below can only
  // pass if the new game resets them.
  state.lifelinesLeft["skip"] = 2;
  state.lifelinesLeft["remove"] = 0;
  state.lifelinesLeft["hint"] = 7;
  down("No");
  EXPECT_NE(group("reward_group"), nullptr) << "acts on release only";
  up("No");
  EXPECT_EQ(group("reward_group"), nullptr) << "at once";
  EXPECT_EQ(screen(), "next");
  // At 240 ms the 250 ms fade is still running. The next 300 ms bring the total to 540, enough to
  // finish it and show the title screen.
  advance(240);
  EXPECT_EQ(screen(), "next") << "fading out over 250 ms";
  advance(300);
  EXPECT_EQ(screen(), "start");
  EXPECT_EQ(state.numberCorrect, 0);
  EXPECT_TRUE(state.questionCounts);
  EXPECT_EQ(state.lifelinesLeft["skip"], 10);
  EXPECT_EQ(state.lifelinesLeft["remove"], 10);
  EXPECT_EQ(state.lifelinesLeft["hint"], 50);
  std::vector<std::string> oneToFifty;
  for (int n = 1; n <= 50; ++n) oneToFifty.push_back(std::to_string(n));
  // The console was cleared after the prompt opened, so these fifty lines, in this order, must all
  // come from starting the new game.
  EXPECT_EQ(console.lines, oneToFifty);
  EXPECT_FALSE(engine.screens().isLoaded("next"));
  EXPECT_EQ(liveOverlays(), 0);
}

}  // namespace
}  // namespace kestrand::testing
