// The runtime's mechanics: ownership, touch dispatch, timers, moves and screen changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/engine.h"

namespace {

using rt::Engine;
using rt::TouchPhase;

// Passed by reference to each RecordingScreen and called like a function. Screens and their
// replacements all write to the same list, so the order of the lines is the order in which the
// engine made its calls.
struct Log {
  std::vector<std::string> lines;
  void operator()(std::string line) { lines.push_back(std::move(line)); }
};

// Writes a line for each step of its life, so that a test can compare a whole screen change as one
// list. "load" comes from the constructor and "freed" from the destructor, which shows when the
// engine really makes and destroys the object, apart from when it calls create() and removed().
class RecordingScreen : public rt::Screen {
 public:
  RecordingScreen(std::string name, Log& log) : name_(std::move(name)), log_(log) {
    log_(name_ + " load");
  }
  ~RecordingScreen() override { log_(name_ + " freed"); }
  void create() override {
    log_(name_ + " create");
    // The hook runs after its own line is logged, so whatever it sets off appears later in the
    // log. An empty std::function throws when called, hence the test first.
    if (onCreate) onCreate();
  }
  void willEnter() override { log_(name_ + " will-enter"); }
  void enter() override {
    log_(name_ + " enter");
    if (onEnter) onEnter();
  }
  void exit() override { log_(name_ + " exit"); }
  void removed() override { log_(name_ + " removed"); }
  std::function<void()> onCreate, onEnter;

 private:
  std::string name_;
  Log& log_;
};

class EngineTest : public ::testing::Test {
 protected:
  Log log;  // outlives the engine, whose screens write to it when freed
  // Members are destroyed in reverse order of declaration, so the engine has to stay below the
  // log: the screens it still holds write "freed" while it is torn down.
  Engine engine{800, 1200};
  // Milliseconds, moved on only by advance() below. A test that calls engine.advance() itself
  // leaves this behind, so don't mix the two in one test.
  double clock = 0;

  // The cast is unchecked. It holds because every factory registered in these tests makes a
  // RecordingScreen; a test that adds another kind of screen must not use this helper for it.
  RecordingScreen* screen(const std::string& name) {
    return static_cast<RecordingScreen*>(engine.screens().find(name));
  }
  void addScreens(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      // The factory runs later, when the screen is asked for, and again after a removal, so it
      // keeps its own copy of the name instead of the caller's pointer.
      engine.screens().add(name, [this, n = std::string(name)] {
        return std::make_unique<RecordingScreen>(n, log);
      });
    }
  }
  void go(const std::string& name, double fade = 0) {
    // With no fade the whole change is over when this returns, which is why tests can check the
    // log or use the new screen on the next line. With a fade it only begins here, and advance()
    // must carry it on.
    engine.run([&] { engine.screens().goTo(name, {fade}); });
  }
  void advance(double ms) {
    // Frame steps, as a real loop would take them.
    const double end = clock + ms;
    while (clock < end) {
      // The engine is given the time reached, not the length of the step. The min makes the last
      // step land on the end: advance(50) from 0 goes to 33.3 and then to 50.
      clock = std::min(end, clock + 1000.0 / 30);
      engine.advance(clock);
    }
  }
  // Gives two events at one point, so a handler that counts its calls without looking at the phase
  // counts 2 for each tap.
  void tap(float x, float y) {
    engine.touch(TouchPhase::Began, x, y);
    engine.touch(TouchPhase::Ended, x, y);
  }
};

TEST_F(EngineTest, ChangeRunsStepsInOrderAndDefersRemovalOfTheLeavingScreen) {
  addScreens({"a"});
  engine.screens().add("b", [this] {
    // The hook has to be set before the screen is handed over, since the engine calls create()
    // soon after the factory returns.
    auto s = std::make_unique<RecordingScreen>("b", log);
    // Like a question screen removing the title it is reached from.
    s->onCreate = [this] { engine.screens().remove("a"); };
    return s;
  });
  go("a");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a load", "a create", "a will-enter", "a enter"}));
  log.lines.clear();
  // The removal is asked for in b's create, while a is still on show. It is held back until b has
  // entered, so a gets its exit first and "a removed" and "a freed" close the list.
  go("b");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"b load", "b create", "a exit", "b will-enter",
                                                 "b enter", "a removed", "a freed"}));
  EXPECT_EQ(engine.screens().currentName(), "b");
  log.lines.clear();
  go("a");  // loaded anew
  EXPECT_EQ(log.lines.front(), "a load");
}

TEST_F(EngineTest, FadeTakesHalfOutHalfInAndIgnoresTouchesUntilEntered) {
  addScreens({"a", "b"});
  go("a");
  int taps = 0;
  // Placed by its centre, so the tap below at 100, 100 falls in the middle of it. Only the change
  // under way can keep that tap from counting.
  auto& button = screen("a")->view().addImage("x.png", 100, 100, 50, 50);
  button.onTouch = [&](const rt::TouchEvent& e) {
    if (e.phase == TouchPhase::Ended) ++taps;
  };
  log.lines.clear();
  // 500 gives 250 out and 250 in. At 200 a is still current, at 300 b has had will-enter but not
  // enter, and at 600 the change is complete.
  go("b", 500);
  // The next screen is loaded and created at the start of the fade, before the old one has had its
  // exit.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"b load", "b create"}));
  advance(200);
  EXPECT_EQ(engine.screens().currentName(), "a");
  tap(100, 100);
  EXPECT_EQ(taps, 0) << "touches are ignored during a change";
  advance(100);
  EXPECT_EQ(engine.screens().currentName(), "b");
  EXPECT_EQ(log.lines.back(), "b will-enter");
  advance(300);
  EXPECT_EQ(log.lines.back(), "b enter");
  EXPECT_TRUE(engine.settled());
}

TEST_F(EngineTest, RemovingAFadingScreenWaitsForItsExit) {
  addScreens({"a", "b"});
  go("a");
  engine.run([&] {
    engine.screens().goTo("b", {400});
    // Asked for in the same run, just after the change began. The fade out lasts half of 400, so a
    // is still loaded at 100 and gone at 250, once its exit at 200 has passed.
    engine.screens().remove("a");
  });
  advance(100);
  EXPECT_TRUE(engine.screens().isLoaded("a")) << "still fading out";
  advance(150);
  EXPECT_FALSE(engine.screens().isLoaded("a"));
  advance(300);
  EXPECT_EQ(engine.screens().currentName(), "b");
}

TEST_F(EngineTest, RemovingTheScreenOnShowExitsItThenDiscardsIt) {
  addScreens({"a"});
  go("a");
  // A Ref watches the object without keeping it alive: it tests false once the screen that holds
  // the image is gone.
  rt::Ref<rt::Image> image(screen("a")->view().addImage("x.png", 1, 1, 1, 1));
  log.lines.clear();
  engine.run([&] { engine.screens().remove("a"); });
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a exit", "a removed", "a freed"}));
  EXPECT_FALSE(image);
  EXPECT_EQ(engine.screens().current(), nullptr);
  engine.run([&] { engine.screens().remove("never-loaded"); });  // nothing happens
}

TEST_F(EngineTest, UnknownScreenIsReportedAndNothingChanges) {
  addScreens({"a"});
  go("a");
  // Capture has to surround only the failing call, because the text is compared whole, down to the
  // line end.
  testing::internal::CaptureStderr();
  go("nowhere");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kestrand: no screen named \"nowhere\"\n");
  EXPECT_EQ(engine.screens().currentName(), "a");
  EXPECT_TRUE(engine.settled());
}

TEST_F(EngineTest, ObjectDiscardedInItsOwnHandlerIsSafeAndItsRefTestsFalse) {
  addScreens({"a"});
  go("a");
  auto& button = screen("a")->view().addImage("b.png", 50, 50, 40, 40);
  rt::Ref<rt::Image> ref(button);
  std::string seen;
  // The 200 characters are too long for a string's inner buffer in the usual libraries, so they
  // live on the heap. Reading them after the discard would touch freed memory if the handler had
  // been destroyed while running.
  button.onTouch = [&seen, ref, name = std::string(200, 'x')](const rt::TouchEvent& e) {
    e.target.discard();
    // The Ref already tests false here, inside the handler, although the object itself is released
    // only after the handler returns.
    seen = ref ? "present" : "absent";
    seen += name.substr(0, 1);  // the captured state is still alive after the discard
  };
  engine.touch(TouchPhase::Began, 50, 50);
  EXPECT_EQ(seen, "absentx");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(screen("a")->view().children().empty()) << "released once the handler returned";
  engine.touch(TouchPhase::Ended, 50, 50);  // its touch ends silently
}

TEST_F(EngineTest, TimersAndMovesOfADiscardedOwnerNeverRun) {
  auto& group = engine.overlays().addGroup();
  auto& mover = group.addImage("m.png", 0, 0, 10, 10);
  int fired = 0, arrived = 0;
  // The timer is owned by the group and the move belongs to its child, so one discard of the group
  // has to stop both. It comes at 50, before the timer is due at 100 and the move would end at
  // 1000.
  engine.scheduler().after(100, rt::Ref<rt::Node>(group), [&] { ++fired; });
  engine.scheduler().moveTo(mover, 400, 0, 1000, [&] { ++arrived; });
  advance(50);
  engine.run([&] { group.discard(); });
  advance(2000);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(arrived, 0);
  EXPECT_FALSE(engine.animating());
}

TEST_F(EngineTest, MoveIsLinearAndTimersRunInOrderAtTheirDueTime) {
  auto& owner = engine.overlays().addGroup();
  auto& mover = owner.addImage("m.png", -200, 0, 10, 10);
  std::vector<std::pair<int, double>> fired;
  bool arrived = false;
  engine.scheduler().moveTo(mover, 400, 0, 1000, [&] { arrived = true; });
  // Added before the timer due at 100, so the expected order can come only from the due times, not
  // from the order of adding.
  engine.scheduler().after(250, rt::Ref<rt::Node>(owner),
                           [&] { fired.emplace_back(2, engine.scheduler().now()); });
  engine.scheduler().after(100, rt::Ref<rt::Node>(owner),
                           [&] { fired.emplace_back(1, engine.scheduler().now()); });
  // One jump past both timers. Each still sees now() as its own due time, 100 and 250, and not the
  // 500 the engine was sent to.
  engine.advance(500);
  // Halfway through 1000 ms: -200 + 600 * 0.5 = 100.
  EXPECT_FLOAT_EQ(mover.x, 100);
  EXPECT_FALSE(arrived);
  EXPECT_EQ(fired, (std::vector<std::pair<int, double>>{{1, 100.0}, {2, 250.0}}));
  engine.advance(1000);
  EXPECT_FLOAT_EQ(mover.x, 400);
  EXPECT_TRUE(arrived);
}

TEST_F(EngineTest, TouchGoesToTheTopmostEnabledHandlerAndPassesThroughTheRest) {
  addScreens({"a"});
  go("a");
  std::vector<std::string> got;
  auto& view = screen("a")->view();
  auto& below = view.addImage("below.png", 100, 100, 200, 200);
  below.onTouch = [&](const rt::TouchEvent& e) {
    got.push_back(std::string("below ") + toString(e.phase));
  };
  auto& label = view.addText("label", "arial", 20, 100, 100);  // no handler: lets touches through
  label.width = 200;
  label.height = 200;
  // Covers 125 to 175 both ways, so a tap at 150 meets it first, while one at 60 meets only the
  // label and the image below.
  auto& top = view.addImage("top.png", 150, 150, 50, 50);
  top.onTouch = [&](const rt::TouchEvent& e) {
    got.push_back(std::string("top ") + toString(e.phase));
  };

  tap(150, 150);
  tap(60, 60);
  top.enabled = false;
  tap(150, 150);
  auto& hidden = view.addGroup();
  auto& inHidden = hidden.addImage("h.png", 100, 100, 200, 200);
  inHidden.onTouch = [&](const rt::TouchEvent&) { got.push_back("hidden"); };
  // Only the group is hidden. Its child, added last and so on top, still has its own flag set, yet
  // it must get no touch.
  hidden.visible = false;
  tap(60, 60);
  EXPECT_EQ(got,
            (std::vector<std::string>{"top began", "top ended", "below began", "below ended",
                                      "below began", "below ended", "below began", "below ended"}));
}

// Two 40-unit buttons 6 apart, grown to 48: a touch just beside one reaches it, the gap is
// split between them, and what lies beyond the grown areas or on a blocker reaches nothing else.
TEST_F(EngineTest, TouchTargetsGrowToTheLeastSizeWithoutOverlapping) {
  addScreens({"a"});
  go("a");
  auto& view = screen("a")->view();
  auto& left = view.addImage("left.png", 100, 100, 40, 40);  // x 80..120
  left.name = "left";
  // Does nothing, but is needed: an object with neither a handler nor blocksTouches lets touches
  // through and would never be hit.
  left.onTouch = [](const rt::TouchEvent&) {};
  auto& right = view.addImage("right.png", 146, 100, 40, 40);  // x 126..166
  right.name = "right";
  right.onTouch = [](const rt::TouchEvent&) {};
  auto& wall = view.addRoundRect(100, 300, 200, 100, 0, {0, 0, 0, 1});  // y 250..350
  wall.name = "wall";
  wall.blocksTouches = true;
  const auto hit = [&](float x, float y) {
    const rt::Node* node = engine.hitTest(x, y);
    return node ? node->name : std::string("-");
  };
  struct Case {
    float x, y;
    std::string without, with;
  };
  // Growing from 40 to 48 adds 4 on each side, so left reaches x 76..124 and right 122..170. They
  // overlap at 122..124, and the middle of the gap, 123, decides between them.
  const std::vector<Case> cases = {
      {100, 100, "left", "left"},  // on the drawing
      {100, 77, "-", "left"},      // 3 above it, within 48 across
      {100, 75, "-", "-"},         // 5 above: past the grown area
      {77, 100, "-", "left"},      // 3 to its left
      {122, 100, "-", "left"},     // in the gap, nearer the left one
      {125, 100, "-", "right"},    // in the gap, nearer the right one
      {100, 247, "-", "-"},        // beside the blocker: it does not grow
      {100, 300, "wall", "wall"},  // on the blocker
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hit(c.x, c.y), c.without) << c.x << "," << c.y << " as drawn";
  }
  engine.setLeastTouchSize(48);
  for (const Case& c : cases) {
    EXPECT_EQ(hit(c.x, c.y), c.with) << c.x << "," << c.y << " grown to 48";
  }
  // 124 lies within both grown areas but past the middle at 123, so right takes it until it is
  // disabled, when left gets its full reach back.
  EXPECT_EQ(hit(124, 100), "right");
  right.enabled = false;
  EXPECT_EQ(hit(124, 100), "left") << "a disabled object neither takes touches nor keeps its area";
}

// A release counts wherever the finger lifts, so a wrong answer slid off is still released.
TEST_F(EngineTest, FocusKeepsTheTouchUntilItEndsAndFocusLossCancelsIt) {
  addScreens({"a"});
  go("a");
  std::vector<std::string> got;
  auto& button = screen("a")->view().addImage("b.png", 100, 100, 100, 100);
  button.onTouch = [&](const rt::TouchEvent& e) { got.push_back(toString(e.phase)); };
  engine.touch(TouchPhase::Began, 100, 100);
  engine.touch(TouchPhase::Moved, 400, 400);
  engine.touch(TouchPhase::Ended, 400, 400);
  engine.touch(TouchPhase::Began, 100, 100);
  engine.cancelTouch();
  EXPECT_EQ(got, (std::vector<std::string>{"began", "moved", "ended", "began", "cancelled"}));
}

// A button that grows when pressed grows by its pressed scale on every touch-down it takes,
// before its handler sees it, and stays grown; a disabled one takes none.
TEST_F(EngineTest, APressGrowsAButtonByItsPressedScaleEveryTimeAndItStaysGrown) {
  addScreens({"a"});
  go("a");
  auto& button = screen("a")->view().addImage("b.png", 100, 100, 100, 50);
  button.pressedScale = 1.5f;
  std::vector<float> seen;
  button.onTouch = [&](const rt::TouchEvent& e) { seen.push_back(e.target.scaleX); };
  engine.touch(TouchPhase::Began, 100, 100);
  engine.touch(TouchPhase::Ended, 100, 100);
  // 1.5 at both phases: the growth is there before the handler sees the touch-down, and the
  // release neither adds to it nor undoes it.
  EXPECT_EQ(seen, (std::vector<float>{1.5f, 1.5f}));
  engine.touch(TouchPhase::Began, 100, 100);
  // The second press multiplies the scale already reached: 1.5 * 1.5 = 2.25.
  EXPECT_FLOAT_EQ(button.scaleX, 2.25f);
  EXPECT_FLOAT_EQ(button.scaleY, 2.25f);
  engine.touch(TouchPhase::Ended, 100, 100);
  button.enabled = false;
  engine.touch(TouchPhase::Began, 100, 100);
  EXPECT_FLOAT_EQ(button.scaleX, 2.25f);
}

TEST_F(EngineTest, TouchEndsSilentlyWhenItsScreenChanged) {
  addScreens({"a", "b"});
  go("a");
  std::vector<std::string> got;
  // On the overlays, which don't belong to a screen, so the button outlives the change. The
  // missing "ended" is then due to the change and not to the button being gone.
  auto& overlayButton = engine.overlays().addImage("o.png", 100, 100, 100, 100);
  overlayButton.onTouch = [&](const rt::TouchEvent& e) {
    got.push_back(toString(e.phase));
    if (e.phase == TouchPhase::Began) engine.screens().goTo("b");
  };
  tap(100, 100);
  EXPECT_EQ(got, (std::vector<std::string>{"began"}));
  EXPECT_EQ(engine.screens().currentName(), "b");
}

TEST_F(EngineTest, ModalBlockerTakesEveryTouchOutsideItsOwnButtons) {
  addScreens({"a"});
  go("a");
  int under = 0, own = 0;
  auto& answer = screen("a")->view().addImage("answer.png", 400, 600, 700, 100);
  answer.onTouch = [&](const rt::TouchEvent&) { ++under; };
  auto& prompt = engine.overlays().addGroup();
  // Covers the whole 800 by 1200 content and, though almost clear, still takes touches. The play
  // button is added after it and so lies above it.
  auto& blocker = prompt.addRoundRect(400, 600, 800, 1200, 0, {0, 0, 0, 0.01f});
  blocker.blocksTouches = true;
  auto& play = prompt.addImage("play.png", 400, 300, 400, 120);
  play.onTouch = [&](const rt::TouchEvent&) { ++own; };
  tap(400, 600);
  tap(400, 300);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(own, 2);
  engine.run([&] { prompt.discard(); });
  tap(400, 600);
  EXPECT_EQ(under, 2);
}

TEST_F(EngineTest, RaiseToFrontAndScaleChangeWhatIsHit) {
  auto& group = engine.overlays().addGroup();
  std::string last;
  auto& first = group.addImage("1.png", 100, 100, 100, 100);
  first.onTouch = [&](const rt::TouchEvent&) { last = "first"; };
  auto& second = group.addImage("2.png", 100, 100, 100, 100);
  second.onTouch = [&](const rt::TouchEvent&) { last = "second"; };
  tap(100, 100);
  EXPECT_EQ(last, "second");
  first.toFront();
  tap(100, 100);
  EXPECT_EQ(last, "first");
  // 100 * 1.44 = 144, so the image now spans 28..172 about its centre. The tap at 160 is inside
  // that but outside the second image, which ends at 150.
  first.scaleX = first.scaleY = 1.44f;
  EXPECT_FLOAT_EQ(first.bounds().width, 144);
  tap(160, 160);
  EXPECT_EQ(last, "first");
}

}  // namespace

namespace {

TEST_F(EngineTest, AScreenRemovedThenAskedForIsLoadedAnew) {
  addScreens({"a", "b"});
  go("a");
  go("b");
  log.lines.clear();
  engine.run([&] {
    engine.screens().remove("a");
    engine.screens().goTo("a");
  });
  // A screen that is not on show is removed at once, but its object is freed only after the
  // change. For a while the old and the new a both exist, so "a freed" is the old one.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a removed", "a load", "a create", "b exit",
                                                 "a will-enter", "a enter", "a freed"}));
  EXPECT_EQ(engine.screens().currentName(), "a");
}

TEST_F(EngineTest, NoTouchActsDuringAChangeNorOnTheBarsAroundTheContent) {
  addScreens({"a", "b"});
  go("a");
  std::vector<std::string> got;
  // Spans x -100..100, so the touch at -50 is within the image and is refused only because it lies
  // outside the content, which starts at 0.
  auto& edge = engine.overlays().addImage("edge.png", 0, 600, 200, 200);  // half off-screen
  edge.onTouch = [&](const rt::TouchEvent& e) { got.push_back(toString(e.phase)); };
  engine.touch(TouchPhase::Began, -50, 600);
  engine.touch(TouchPhase::Ended, -50, 600);
  EXPECT_TRUE(got.empty()) << "a touch on the bar reaches nothing";

  engine.touch(TouchPhase::Began, 50, 600);
  go("b", 400);  // a timer or another handler starts a change while the finger is down
  // Half of 400 is 200, so at 100 the old screen is still fading out when the finger lifts.
  advance(100);
  engine.touch(TouchPhase::Ended, 50, 600);
  EXPECT_EQ(got, (std::vector<std::string>{"began"})) << "its release acts on nothing";
}

}  // namespace
