// The title screen: its pictures, its four controls and the shares.
#include <string>

#include "tests/support/game_fixture.h"

namespace kestrand::testing {
namespace {

using TitleScreenTest = GameFixture;

// The outline is compared as a whole list, so an added, missing or reordered picture fails, and
// its first three entries must each fill the content area.
TEST_F(TitleScreenTest, ShowsThreeFullScreenImagesUnderFourControls) {
  launch();
  const Picture seen = look();
  EXPECT_EQ(seen.outline(),
            (std::vector<std::string>{"image startPage.png", "image title.png", "image sorvel5.jpg",
                                      "image start.png", "image review-button.png",
                                      "image email.png", "image text.png"}));
  for (const char* file : {"startPage.png", "title.png", "sorvel5.jpg"}) {
    EXPECT_EQ(seen.image(file).bounds, contentArea()) << file;
  }
  EXPECT_LT(seen.image("startPage.png").alpha, 1) << "the backdrop shows through";
  EXPECT_LT(seen.image("sorvel5.jpg").alpha, 0.5f) << "a faint portrait";
  EXPECT_EQ(seen.image("title.png").alpha, 1);

  // y grows downwards: a control is below another when its y exceeds the other's y plus height.
  const rt::Rect start = seen.named("start").bounds, review = seen.named("review").bounds;
  const rt::Rect email = seen.named("email").bounds, text = seen.named("text").bounds;
  EXPECT_FLOAT_EQ(start.centerX(), game().w / 2);
  EXPECT_GT(start.y, game().h / 2) << "in the lower part";
  EXPECT_FLOAT_EQ(review.centerX(), game().w / 2);
  EXPECT_GT(review.y, start.y + start.height) << "below Start";
  EXPECT_GT(email.x, game().w * 0.8f) << "near the right edge";
  EXPECT_LT(email.y + email.height, text.y) << "e-mail above text message";
  for (const rt::Rect& control : {start, review, email, text}) {
    EXPECT_TRUE(within(control, contentArea()));
  }
  EXPECT_FALSE(overlap(start, review));
  EXPECT_FALSE(overlap(start, email) || overlap(start, text)) << "the shares stand clear";
}

// Each touch down multiplies the current scale by 1.2, and a cancelled touch does not undo it, so
// the second press gives 1.2 × 1.2 = 1.44. The click also sounds on touch down, which is why the
// cancelled press counts towards the two.
TEST_F(TitleScreenTest, StartGrowsOnEveryTouchDownAndOpensQuestionOneOnRelease) {
  launch();
  rt::Node* start = find("start");
  down("start");
  EXPECT_FLOAT_EQ(start->scaleX, 1.2f);
  engine.cancelTouch();  // a lost touch does nothing
  // Lets anything the cancelled touch might have started run out before the screen is checked.
  settle();
  EXPECT_EQ(screen(), "start");
  down("start");
  EXPECT_FLOAT_EQ(start->scaleX, 1.44f);
  EXPECT_FLOAT_EQ(start->scaleY, 1.44f);
  EXPECT_EQ(audio.clicks(), 2);
  up("start");
  // The screen changes some time after the release: 50 after it the title is still there, and at
  // 250 in all question one must be.
  advance(50);
  EXPECT_EQ(screen(), "start") << "still fading out";
  advance(200);
  EXPECT_EQ(screen(), "ques1");
}

// The page opens on release, not on touch down, so the list is checked empty between the two and
// must then hold exactly one address. Unlike Start and the shares, this control plays no click.
TEST_F(TitleScreenTest, ReviewOpensTheStorePageOncePerTapWithoutAClick) {
  launch();
  down("review");
  EXPECT_TRUE(native.urls.empty());
  up("review");
  EXPECT_EQ(native.urls,
            (std::vector<std::string>{
                "https://store.example/store/apps/details?id=com.fernwick.games.kestrand"}));
  EXPECT_EQ(audio.clicks(), 0);
}

TEST_F(TitleScreenTest, SharesCarryTheirExactTexts) {
  launch();
  tap("email");
  tap("text");
  // Shared by both expected texts, which are not otherwise alike: the e-mail body has one space
  // after "iTunes-" and the text message has two. Each share adds one click and leaves the title
  // screen in place.
  const std::string link =
      "https://store.example/store/apps/details?id=com.fernwick.games.kestrand";
  ASSERT_EQ(native.emails.size(), 1u);
  EXPECT_EQ(native.emails[0].subject, "Are you a Kestrand fan?");
  EXPECT_EQ(native.emails[0].body, "You think you know Kestrand?, iTunes- " + link);
  EXPECT_EQ(native.emails[0].attachment, dataDir() / "Screenshot.png");
  EXPECT_EQ(native.texts,
            (std::vector<std::string>{"You think you know Kestrand?, iTunes-  " + link}));
  EXPECT_EQ(audio.clicks(), 2);
  EXPECT_EQ(screen(), "start");
}

}  // namespace
}  // namespace kestrand::testing
