// Keys press controls as a finger would, and only what a finger could reach.
#include "runtime/key_focus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/keys.h"
#include "tests/support/built_screen.h"

namespace {

using rt::Key;
using rt::TouchPhase;

// Tests place buttons on a single bare screen, drive the focus by name, step or direction, and
// then read `events`, where each button logs the touches it got. Because a key press is delivered
// as an ordinary touch, that log shows both that a press arrived and that a refused one sent
// nothing.
class KeyFocusTest : public testing::Test {
 protected:
  rt::Engine engine{800, 1200};
  // Holds on to the engine, so it must be declared after it: members are built in this order and
  // destroyed in reverse.
  rt::KeyFocus focus{engine};
  std::vector<std::string> events;
  rt::Group* view = nullptr;

  void SetUp() override {
    testing_support::showOnly(engine, [this](rt::Screen& s) { view = &s.view(); });
    engine.advance(0);
    // The pointer is filled in by the screen's builder, and every button() call without a group of
    // its own dereferences it.
    ASSERT_NE(view, nullptr);
  }

  // x and y are the centre of a 200 by 100 button. With no group given it goes straight into the
  // screen's view. The handler logs entries such as "plain:began".
  rt::Image& button(const std::string& name, float x, float y, rt::Group* in = nullptr) {
    auto& b = (in ? *in : *view).addImage("template.png", x, y, 200, 100);
    b.name = name;
    b.onTouch = [this, name](const rt::TouchEvent& e) {
      events.push_back(name + ":" + rt::toString(e.phase));
    };
    return b;
  }
};

TEST_F(KeyFocusTest, APressIsATapAtTheCentreOfWhatATapCouldReach) {
  auto& plain = button("plain", 400, 100);
  auto& labelled = button("labelled", 400, 300);
  view->addText("Label", "arial", 40, 400, 300);  // a label lets the touch through
  auto& hidden = button("hidden", 400, 500);
  hidden.visible = false;
  auto& disabled = button("disabled", 400, 700);
  disabled.enabled = false;
  auto& covered = button("covered", 400, 900);
  // Fully transparent, yet it blocks touches: at 300 by 150 it covers the whole 200 by 100 button
  // beneath it. Being visible is not enough to be reachable.
  view->addRoundRect(400, 900, 300, 150, 0, {0, 0, 0, 0}).blocksTouches = true;
  // Centred at -150 and 200 wide, it spans -250 to -50 and so lies wholly off the screen.
  auto& outside = button("outside", -150, 1100);
  rt::Group& shut = view->addGroup();
  shut.visible = false;
  // Visible and enabled itself, and out of reach only because its group is hidden.
  auto& inShut = button("inShut", 400, 1100, &shut);
  auto& gone = button("gone", 650, 1100);
  gone.discard();

  // Discarded and not yet released (as inside a handler): the presses below release it.
  EXPECT_EQ(focus.find("gone"), nullptr);
  for (rt::Node* node : {static_cast<rt::Node*>(&hidden), static_cast<rt::Node*>(&disabled),
                         static_cast<rt::Node*>(&covered), static_cast<rt::Node*>(&outside),
                         static_cast<rt::Node*>(&inShut), static_cast<rt::Node*>(&gone)}) {
    EXPECT_FALSE(focus.reachable(*node)) << node->name;
    EXPECT_FALSE(focus.press(*node)) << node->name;
  }
  EXPECT_TRUE(focus.press(plain));
  EXPECT_TRUE(focus.press(labelled));
  // These four entries are the whole log, so none of the six refused presses above sent even a
  // first touch.
  EXPECT_EQ(events, (std::vector<std::string>{"plain:began", "plain:ended", "labelled:began",
                                              "labelled:ended"}));
  EXPECT_EQ(focus.find("plain"), &plain);
  EXPECT_EQ(focus.find("covered"), nullptr);
}

TEST_F(KeyFocusTest, TabWalksTheReachableControlsInReadingOrderAndComesRound) {
  // Added out of order on purpose of the check: walking in order of creation would give "c" first.
  button("c", 600, 400);
  button("a", 200, 100);
  button("b", 600, 110);  // the same row as "a"
  button("off", 200, 700).enabled = false;
  std::vector<std::string> seen;
  // With nothing focused the first step lands on "a". The fourth goes past "c" and wraps to "a",
  // and the steps back then wrap the other way, to "c" and on to "b".
  for (int i = 0; i < 4; ++i) {
    focus.step(1);
    seen.push_back(focus.focused()->name);
  }
  focus.step(-1);
  seen.push_back(focus.focused()->name);
  focus.step(-1);
  seen.push_back(focus.focused()->name);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "a", "c", "b"}));
  EXPECT_TRUE(focus.pressFocused());
  EXPECT_EQ(events, (std::vector<std::string>{"b:began", "b:ended"}));
}

TEST_F(KeyFocusTest, ArrowsGoToTheNearestControlThatWay) {
  button("top", 400, 100);
  button("left", 150, 500);
  button("middle", 400, 500);
  button("right", 650, 500);
  button("bottom", 400, 900);
  focus.step(1);  // top
  // "left", "middle" and "right" are all 400 lower, and the one straight below wins.
  focus.move(0, 1);
  EXPECT_EQ(focus.focused()->name, "middle");
  focus.move(1, 0);
  EXPECT_EQ(focus.focused()->name, "right");
  focus.move(1, 0);  // nothing further right: it stays
  EXPECT_EQ(focus.focused()->name, "right");
  focus.move(-1, 0);
  focus.move(-1, 0);
  EXPECT_EQ(focus.focused()->name, "left");
  // "bottom" lies 250 to the side of "left", but it is the only control further down, so it need
  // not be in line.
  focus.move(0, 1);
  EXPECT_EQ(focus.focused()->name, "bottom");
}

TEST_F(KeyFocusTest, TheRingFollowsItsControlAndGoesWithIt) {
  auto& moving = button("moving", 100, 600);
  focus.step(1);
  // Focusing has just changed the picture, so the mark is cleared first. Anything dirty after the
  // advance would come from the resting ring.
  engine.clearDirty();
  engine.advance(10);
  EXPECT_FALSE(engine.dirty()) << "a still ring costs no frame";
  // The move lasts 100 ms and is over by the second advance. A press aimed at the old centre, x =
  // 100, would miss the button, now spanning 400 to 600.
  engine.scheduler().moveTo(moving, 500, 600, 100);
  engine.advance(50);
  engine.advance(200);
  ASSERT_EQ(focus.focused(), &moving);
  EXPECT_TRUE(focus.pressFocused()) << "followed to where it went";
  moving.enabled = false;
  // The focus is dropped while time advances, so the control has to stay disabled across this call
  // for the loss to be seen.
  engine.advance(300);
  EXPECT_EQ(focus.focused(), nullptr);
  moving.enabled = true;
  engine.advance(400);
  EXPECT_EQ(focus.focused(), nullptr) << "the focus does not come back by itself";
  EXPECT_FALSE(focus.pressFocused());
}

TEST(KeysTest, NamesAsSdlGivesThem) {
  struct Case {
    const char* name;
    Key key;
    char character;
  };
  // Letters come out in lower case, and a keypad digit gives the same character as the main one.
  // Every key that is not a character carries 0, including names that are not recognised and the
  // empty one.
  const Case cases[] = {
      {"Q", Key::Character, 'q'},
      {"3", Key::Character, '3'},
      {"Keypad 4", Key::Character, '4'},
      {"Keypad Enter", Key::Enter, 0},
      {"Return", Key::Enter, 0},
      {"Space", Key::Space, 0},
      {"Tab", Key::Tab, 0},
      {"Down", Key::Down, 0},
      {"Escape", Key::Escape, 0},
      {"AC Back", Key::Back, 0},
      {"F11", Key::F11, 0},
      {"Keypad +", Key::Other, 0},
      {"F5", Key::Other, 0},
      {"", Key::Other, 0},
  };
  for (const Case& c : cases) {
    const rt::KeyPress press = rt::keyFromName(c.name);
    EXPECT_EQ(press.key, c.key) << c.name;
    EXPECT_EQ(press.character, c.character) << c.name;
  }
  const rt::KeyChord quit = rt::splitChord("Ctrl+Q");
  EXPECT_EQ(quit.name, "Q");
  EXPECT_TRUE(quit.ctrl);
  EXPECT_FALSE(quit.alt || quit.shift);
  const rt::KeyChord back = rt::splitChord("Ctrl+Shift+Tab");
  EXPECT_EQ(back.name, "Tab");
  EXPECT_TRUE(back.ctrl && back.shift);
  // A plus sign separates only after a known modifier. Alone or in "Keypad +" it belongs to the
  // key's name, "Alt++" loses just "Alt+", and "Super+X" stays whole because Super is not a
  // modifier here.
  EXPECT_EQ(rt::splitChord("+").name, "+");
  EXPECT_EQ(rt::splitChord("Keypad +").name, "Keypad +");
  EXPECT_EQ(rt::splitChord("Alt++").name, "+");
  EXPECT_EQ(rt::splitChord("Super+X").name, "Super+X");
}

}  // namespace
