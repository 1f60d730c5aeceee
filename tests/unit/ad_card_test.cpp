// The stand-in advertisement's card over the screens that show one: its close label lies over
// no control of the screen beneath, so a second tap aimed at it after the card has gone lands on
// nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/stand_in_ads.h"
#include "tests/support/quiz_fixture.h"

namespace kestrand::testing {
namespace {

class AdCardTest : public QuizFixture {
 protected:
  // The controls of the screen and its panels that the close label of a card covers.
  std::vector<std::string> controlsUnderTheCloseLabel() {
    rt::StandInAds cards;
    cards.showCards(engine, "arial");
    ::testing::internal::CaptureStderr();
    engine.run([&] { cards.show(); });
    ::testing::internal::GetCapturedStderr();
    rt::Text* close = findText("Tap to close");
    EXPECT_NE(close, nullptr);
    if (close == nullptr) return {"no close label"};
    const rt::Size size = game().measure(*close);
    const rt::Rect label{close->x - size.width / 2, close->y - size.height / 2, size.width,
                         size.height};
    std::vector<std::string> covered;
    const std::function<void(rt::Node&)> visit = [&](rt::Node& n) {
      if (n.name == "adCard") return;
      if (n.kind() == rt::Node::Kind::Group) {
        for (auto& child : static_cast<rt::Group&>(n).children()) visit(*child);
        return;
      }
      if (!n.shownOnScreen() || !n.onTouch || !n.enabled) return;
      const rt::Rect r = n.bounds();
      if (r.x < label.x + label.width && label.x < r.x + r.width && r.y < label.y + label.height &&
          label.y < r.y + r.height) {
        covered.push_back(n.name);
      }
    };
    visit(engine.root());
    settleAfterCard();
    return covered;
  }

  void settleAfterCard() {
    advance(6000);
    settle();
  }
};

TEST_F(AdCardTest, ItsCloseLabelLiesOverNoControlOfTheResultsOrTheFinalScore) {
  startGame();
  goQuestion(8);  // the results after question 8 show an advertisement
  tap("answer" + std::to_string(entry().correctAnswer));
  EXPECT_EQ(screen(), "next");
  EXPECT_EQ(controlsUnderTheCloseLabel(), std::vector<std::string>{});

  goQuestion(50);
  tap("answer" + std::to_string(entry().correctAnswer));
  advance(1100);
  tap("nextButton");
  advance(4100);
  settle();
  ASSERT_NE(find("yes"), nullptr) << "the sponsor panel, whose yes shows an advertisement";
  EXPECT_EQ(controlsUnderTheCloseLabel(), std::vector<std::string>{});
  tap("yes");
  ASSERT_NE(find("reviewButton"), nullptr);
  EXPECT_EQ(controlsUnderTheCloseLabel(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kestrand::testing
