// The title screen: its pictures, its four controls and the shares.
#include <string>

#include "tests/unit/game_fixture.h"

namespace kestrand::testing {
namespace {

using TitleScreenTest = GameFixture;

TEST_F(TitleScreenTest, ShowsThreeFullScreenImagesUnderFourControls) {
  launch();
  const auto& view = engine.screens().current()->view().children();
  ASSERT_EQ(view.size(), 7u);
  const char* files[] = {"startPage.png",     "title.png", "sorvel5.jpg", "start.png",
                         "review-button.png", "email.png", "text.png"};
  const float alphas[] = {0.8f, 1, 0.2f, 1, 1, 1, 1};
  for (std::size_t i = 0; i < view.size(); ++i) {
    ASSERT_EQ(view[i]->kind(), rt::Node::Kind::Image);
    EXPECT_EQ(static_cast<rt::Image&>(*view[i]).file, files[i]);
    EXPECT_FLOAT_EQ(view[i]->alpha, alphas[i]) << files[i];
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(view[i]->bounds(), (rt::Rect{0, 0, game().w, game().h})) << files[i];
  }
  const rt::Rect start = find("start")->bounds(), review = find("review")->bounds();
  EXPECT_EQ(start.width, 400);
  EXPECT_EQ(start.height, 100);
  EXPECT_FLOAT_EQ(start.centerX(), game().w / 2);
  EXPECT_GT(start.y, game().h / 2) << "in the lower part";
  EXPECT_FLOAT_EQ(review.centerX(), game().w / 2);
  EXPECT_GT(review.y, start.y + start.height) << "below Start";
  const rt::Rect email = find("email")->bounds(), text = find("text")->bounds();
  EXPECT_GT(email.x, game().w * 0.8f) << "near the right edge";
  EXPECT_LT(email.y + email.height, text.y) << "e-mail above text message";
}

TEST_F(TitleScreenTest, StartGrowsOnEveryTouchDownAndOpensQuestionOneOnRelease) {
  launch();
  rt::Node* start = find("start");
  down("start");
  EXPECT_FLOAT_EQ(start->scaleX, 1.2f);
  engine.cancelTouch();  // a lost touch does nothing
  settle();
  EXPECT_EQ(screen(), "start");
  down("start");
  EXPECT_FLOAT_EQ(start->scaleX, 1.44f);
  EXPECT_FLOAT_EQ(start->scaleY, 1.44f);
  EXPECT_EQ(audio.clicks(), 2);
  up("start");
  advance(50);
  EXPECT_EQ(screen(), "start") << "still fading out";
  advance(200);
  EXPECT_EQ(screen(), "ques1");
}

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
