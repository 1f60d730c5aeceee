// Automation scripts run against tiny screens on the headless backend.
#include "runtime/drive/script.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/loop.h"
#include "tests/support/headless_backend.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using rt::TouchPhase;

// A screen whose two steps are closures handed in by the test. Either may be empty, and that step
// then does nothing.
class BuiltScreen : public rt::Screen {
 public:
  using Step = std::function<void(rt::Screen&)>;
  BuiltScreen(Step create, Step enter) : create_(std::move(create)), enter_(std::move(enter)) {}
  void create() override {
    if (create_) create_(*this);
  }
  void enter() override {
    if (enter_) enter_(*this);
  }

 private:
  Step create_, enter_;
};

// What one script run left behind: the status runScript returned and what it wrote to the two
// output streams.
struct Outcome {
  int status;
  std::string err, out;
};

class DriveTest : public testing::Test {
 protected:
  DriveTest() {
    // The files hold the word png and no picture. button.png has an @2x partner and photo.png has
    // none, which the dump test uses to see which file is chosen.
    for (const char* name : {"button.png", "button@2x.png", "photo.png"}) {
      std::ofstream(dir_ / name) << "png";
    }
  }

  void addScreen(const std::string& name, const BuiltScreen::Step& create,
                 const BuiltScreen::Step& enter = {}) {
    // The factory keeps its own copies of both steps, so it can build a new screen each time it is
    // called, after the caller's closures are gone.
    engine.screens().add(name,
                         [create, enter] { return std::make_unique<BuiltScreen>(create, enter); });
  }
  void start(const std::string& name, double fadeMs = 0) {
    engine.run([&] { engine.screens().goTo(name, {fadeMs}); });
  }
  // Runs a script unpaced unless a time scale is given. Both captures are ended on each call,
  // because gtest allows one open capture per stream and the next call starts them again.
  Outcome drive(const std::string& script, double timeScale = 0) {
    std::istringstream in(script);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int status = rt::drive::runScript(engine, backend, in, {timeScale});
    std::string out = testing::internal::GetCapturedStdout();
    return {status, testing::internal::GetCapturedStderr(), std::move(out)};
  }
  // A button that logs "<name> <phase> <x>,<y>" for each touch it gets.
  rt::Image& button(rt::Group& parent, const std::string& name, float x, float y,
                    const std::string& image = "button.png") {
    // The position is the centre, so a button at 200,300 covers 100 to 300 across and 250 to 350
    // down. A tap by name is therefore logged at exactly the x and y given here.
    auto& b = parent.addImage(image, x, y, 200, 100);
    b.name = name;
    b.onTouch = [this, name](const rt::TouchEvent& e) {
      std::ostringstream line;
      line << name << ' ' << rt::toString(e.phase) << ' ' << e.x << ',' << e.y;
      touches.push_back(line.str());
    };
    return b;
  }
  fs::path file(const std::string& name) const { return dir_ / name; }

  testing_support::TempDir temp_{"kestrand-drive"};
  fs::path dir_ = temp_.path();  // before the backend, which reads it
  rt::Engine engine{800, 1423};
  rt::HeadlessBackend backend{rt::Viewport::fit(800, 1423, 1080, 1920), dir_};
  std::vector<std::string> touches;
};

std::string line(int number, const std::string& what) {
  return "kestrand: drive line " + std::to_string(number) + ": " + what + "\n";
}

TEST_F(DriveTest, RunsEveryCommandAndNamesTheLineThatFails) {
  addScreen("home", [](rt::Screen& s) { s.view().addText("Hello", "arial", 40, 400, 700); });
  addScreen("other", {});
  // The third argument is asked before the screen is entered; the text it returns is the reason
  // for refusing, and goto repeats it in its error.
  engine.screens().add(
      "locked", [] { return std::make_unique<BuiltScreen>(nullptr, nullptr); },
      [] { return std::string("it opens after a question"); });
  start("home");
  struct Case {
    std::string script;
    int status;
    std::string err;
  };
  const std::string dump = file("d.json").string();
  const Case cases[] = {
      {"# every command\n\ntap text:Hello\ndown 10,20\nup 10.5,20\nwait 50\nwait 0\n"
       "expect-screen home\nexpect-text Hello\nexpect-no-text Bye\ngoto home\ndump " +
           dump + "\nquit\n",
       0, ""},
      {"jump 3", 1, line(1, "unknown command \"jump\"")},
      {"TAP Hello", 1, line(1, "unknown command \"TAP\"")},
      {" tap Hello", 1, line(1, "unknown command \"\"")},
      {"\n# a comment\ntap", 1, line(3, "tap: missing argument")},
      {"tap ", 1, line(1, "tap: missing argument")},
      {"expect-text", 1, line(1, "expect-text: missing argument")},
      {"dump", 1, line(1, "dump: missing argument")},
      {"quit now", 1, line(1, "quit takes no argument")},
      {"wait", 1, line(1, "wait: missing argument")},
      {"wait abc", 1, line(1, "wait: \"abc\" is not a number of milliseconds from 0 to 3600000")},
      {"wait -5", 1, line(1, "wait: \"-5\" is not a number of milliseconds from 0 to 3600000")},
      {"wait 10ms", 1, line(1, "wait: \"10ms\" is not a number of milliseconds from 0 to 3600000")},
      {"wait  10", 1, line(1, "wait: \" 10\" is not a number of milliseconds from 0 to 3600000")},
      {"wait 1e999", 1,
       line(1, "wait: \"1e999\" is not a number of milliseconds from 0 to 3600000")},
      {"wait 1e12", 1, line(1, "wait: \"1e12\" is not a number of milliseconds from 0 to 3600000")},
      {"tap 10,x", 1, line(1, "\"10,x\" is not a point X,Y of numbers from -1000000 to 1000000")},
      {"down ,5", 1, line(1, "\",5\" is not a point X,Y of numbers from -1000000 to 1000000")},
      {"tap 1e300,1e300", 1,
       line(1, "\"1e300,1e300\" is not a point X,Y of numbers from -1000000 to 1000000")},
      {"tap 0,-1000000.5", 1,
       line(1, "\"0,-1000000.5\" is not a point X,Y of numbers from -1000000 to 1000000")},
      {"tap inf,0", 1, line(1, "\"inf,0\" is not a point X,Y of numbers from -1000000 to 1000000")},
      {"up nan,nan", 1,
       line(1, "\"nan,nan\" is not a point X,Y of numbers from -1000000 to 1000000")},
      {"tap -1000000,1000000\ndown 5,1e-300", 0, ""},
      {"tap text:", 1, line(1, "\"text:\" names nothing")},
      {"up image:", 1, line(1, "\"image:\" names nothing")},
      {"tap nobody", 1, line(1, "no object named \"nobody\" on show")},
      {"wait 10\nexpect-screen other", 1,
       line(2, "expected screen \"other\", the current one is \"home\"")},
      {"goto nowhere", 1, line(1, "no screen named \"nowhere\"")},
      {"goto locked\nexpect-screen locked", 1,
       line(1, "cannot go to \"locked\" now: it opens after a question")},
      {"wait 0\n" + std::string(70000, 'x'), 1, line(2, "longer than 65536 bytes")},
      {"tap \x1b[2J\x07", 1, line(1, "no object named \"\\x1B[2J\\x07\" on show")},
  };
  // The cases share one engine and run in order. Each must leave "home" current, because a later
  // case expects that name in its error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome outcome = drive(c.script);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.out, "");
  }
}

// A stream that fails as reading a folder or a bad disk does, after some good lines.
class FailingBuffer : public std::streambuf {
 public:
  // The read area points into good_, so the text has to be stored before setg is called.
  explicit FailingBuffer(std::string good) : good_(std::move(good)) {
    setg(good_.data(), good_.data(), good_.data() + good_.size());
  }

 protected:
  // Called once the good text is used up. The stream catches the exception and marks itself bad,
  // and errno keeps the cause that the diagnostic is expected to spell out.
  int_type underflow() override {
    errno = EIO;
    throw std::ios_base::failure("read error");
  }

 private:
  std::string good_;
};

TEST_F(DriveTest, AScriptThatCannotBeReadFailsRatherThanEndingQuietly) {
  addScreen("home", {});
  start("home");
  FailingBuffer buffer("expect-screen home\n");
  std::istream script(&buffer);
  testing::internal::CaptureStderr();
  EXPECT_EQ(rt::drive::runScript(engine, backend, script, {0}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            line(2, std::string("cannot read the script: ") + std::strerror(EIO)));
}

TEST_F(DriveTest, TargetsResolveToTheTopmostShownMatchAndTapThroughHitTesting) {
  addScreen("home", [this](rt::Screen& s) {
    button(s.view(), "answer3", 200, 300);
    s.view().addText("Pick", "arial", 40, 200, 300);  // a label: lets the touch through
    button(s.view(), "answer4", 600, 300);            // later, so above answer3
    button(s.view(), "low", 400, 800, "photo.png");
    s.view().addText("Same", "arial", 40, 400, 800);
    auto& ghost = button(s.view(), "ghost", 400, 1100);  // topmost button.png, but hidden
    ghost.visible = false;
    auto& faded = s.view().addGroup();
    faded.alpha = 0;
    faded.addText("Faded", "arial", 40, 400, 1200);
  });
  start("home");
  // Overlays lie above the screen, which is why "Same" is expected to resolve to the overlay's
  // label and not to the screen's.
  auto& overlay = engine.overlays().addGroup();
  overlay.x = 100;  // children are offset by their group
  button(overlay, "prompt", 300, 1000, "panel.png");
  overlay.addText("Same", "arial", 40, 300, 1000);

  struct Case {
    std::string script;
    std::vector<std::string> touches;
  };
  // A target gives a point, the centre of the match, and the touch then goes to whatever takes it
  // there: text:Pick lands on answer3 beneath the label. image:button.png matches three buttons;
  // ghost is the topmost but hidden, so answer4 is chosen. The prompt's 400,1000 is its own 300
  // plus the overlay's 100. The last two cases share one touch, begun by one script and ended by
  // the next.
  const Case cases[] = {
      {"tap text:Pick", {"answer3 began 200,300", "answer3 ended 200,300"}},
      {"tap answer3", {"answer3 began 200,300", "answer3 ended 200,300"}},
      {"tap image:button.png", {"answer4 began 600,300", "answer4 ended 600,300"}},
      {"tap 600,300.5", {"answer4 began 600,300.5", "answer4 ended 600,300.5"}},
      {"tap 50,50", {}},  // nothing there to take it: not a failure
      {"tap text:Same", {"prompt began 400,1000", "prompt ended 400,1000"}},  // the overlay's
      {"down low\nexpect-screen home", {"low began 400,800"}},
      {"up low", {"low ended 400,800"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    touches.clear();
    const Outcome outcome = drive(c.script);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(touches, c.touches);
  }

  for (const std::string target : {"ghost", "text:Faded"}) {
    const Outcome outcome = drive("wait 1\ntap " + target);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              line(2, target == "ghost" ? "no object named \"ghost\" on show (only hidden ones)"
                                        : "no text \"Faded\" on show (only hidden ones)"));
  }
}

TEST_F(DriveTest, WaitPassesExactlyThatMuchGameTimeInFrameSteps) {
  std::vector<double> steps;
  addScreen("home", [&](rt::Screen& s) {
    auto& label = s.view().addText("Soon", "arial", 40, 400, 700);
    rt::Ref<rt::Text> ref(label);
    engine.scheduler().after(400, ref, [ref] { ref->text = "fired"; });
    // Lasts far longer than the waits below, so it is called on each step and records the game
    // time the step reached.
    engine.scheduler().tween(ref, 10000,
                             [&](double) { steps.push_back(engine.scheduler().now()); });
  });
  start("home");

  Outcome outcome = drive("wait 100");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // At 30 frames a second, 100 ms takes three steps, ending at 33.3, 66.7 and exactly 100.
  EXPECT_EQ(steps, (std::vector<double>{1000.0 / 30, 2000.0 / 30, 100}));

  // Game time stands at 100, so this wait ends at 399, one millisecond short of the timer; the
  // next one reaches 400 and fires it. A wait that rounded up to whole frames would fire it early.
  outcome = drive("wait 299\nexpect-no-text fired\nwait 1\nexpect-text fired");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(engine.scheduler().now(), 400);
  // Unpaced: the wall clock never moves, input is only polled, nothing is drawn.
  EXPECT_EQ(backend.nowMs(), 0);
  EXPECT_EQ(backend.renders(), 0);
  for (const double timeout : backend.timeouts()) EXPECT_EQ(timeout, 0);
}

TEST_F(DriveTest, EachCommandWaitsForTheScreenChangeBeforeItToFinish) {
  // Minus one stands for not yet happened.
  double tappedAt = -1, enteredAt = -1;
  addScreen(
      "home",
      [&](rt::Screen& s) {
        auto& go = s.view().addImage("button.png", 400, 300, 200, 100);
        go.name = "go";
        go.onTouch = [&](const rt::TouchEvent& e) {
          // A tap delivers a beginning and an end; acting on the end alone starts the change once.
          if (e.phase != TouchPhase::Ended) return;
          tappedAt = engine.scheduler().now();
          engine.screens().goTo("next", {1000});
        };
      },
      [](rt::Screen& s) { s.view().addText("Welcome", "arial", 40, 400, 700); });
  addScreen("next", {}, [&](rt::Screen& s) {
    enteredAt = engine.scheduler().now();
    s.view().addText("Arrived", "arial", 40, 400, 700);
    rt::Ref<rt::Group> view(s.view());
    engine.scheduler().after(50, view, [this] { engine.screens().goTo("home", {600}); });
  });
  start("home", 600);  // the first screen fades in: the script starts once it has entered

  Outcome outcome = drive("expect-text Welcome\ntap go\nexpect-screen next\nexpect-text Arrived");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // Half of the 600 ms fade given to start() must have passed before the tap, which shows that the
  // first command waited for the screen.
  EXPECT_GE(tappedAt, 300);
  EXPECT_GE(enteredAt - tappedAt, 1000);
  // The new screen is entered on the first step at or after the end of the fade, hence less than
  // one frame late.
  EXPECT_LT(enteredAt - tappedAt, 1000 + rt::kFrameMs);

  // A change that falls due during a wait is finished before the next line too.
  outcome = drive("wait 100\nexpect-screen home\nexpect-text Welcome");
  // The timer set on entering "next" fires 50 ms into the wait and starts a 600 ms change, which
  // is still running when the 100 ms are over. The expectation passes because the command after
  // the wait holds until "home" has been entered.
  EXPECT_EQ(outcome.status, 0) << outcome.err;

  // goto changes at once, with no fade.
  const double before = engine.scheduler().now();
  outcome = drive("goto next\nexpect-text Arrived");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // "Arrived" is added by the enter step, so goto ran the whole entry without moving the game
  // clock.
  EXPECT_EQ(engine.scheduler().now(), before);
}

TEST_F(DriveTest, ExpectTextMatchesAShownTextsWholeStringVerbatim) {
  addScreen("home", [](rt::Screen& s) {
    s.view().addText("You are down to Zero!  Start\nAgain?", "arial", 40, 400, 700);
    s.view().addText("Trailing ", "arial", 40, 400, 800);
    auto& hidden = s.view().addGroup();
    hidden.visible = false;
    hidden.addText("Hidden", "arial", 40, 400, 900);
    s.view().addText("Faded", "arial", 40, 400, 1000).alpha = 0;
  });
  start("home");
  struct Case {
    std::string line;
    bool passes;
  };
  // The script writes a line break as a backslash and an n. Double spaces and a trailing space are
  // significant, and a part of a text does not match. "Hidden" is out of sight through its group
  // and "Faded" through its own alpha, so both count as absent.
  const Case cases[] = {
      {"expect-text You are down to Zero!  Start\\nAgain?", true},
      {"expect-text You are down to Zero! Start\\nAgain?", false},
      {"expect-text You are down to Zero!  Start", false},
      {"expect-text Trailing ", true},
      {"expect-text Trailing", false},
      {"expect-text Hidden", false},
      {"expect-no-text Hidden", true},
      {"expect-text Faded", false},
      {"expect-no-text Faded", true},
      {"expect-no-text Trailing", true},
      {"expect-no-text You are down to Zero!  Start\\nAgain?", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(drive(c.line).status, c.passes ? 0 : 1);
  }
  // The error lists the texts that are visible, with line breaks escaped to keep the message on
  // one line.
  EXPECT_EQ(drive("expect-text Gone").err,
            line(1,
                 "no visible text \"Gone\" (visible: \"You are down to Zero!  Start\\nAgain?\", "
                 "\"Trailing \")"));
  EXPECT_EQ(drive("expect-no-text Trailing ").err, line(1, "text \"Trailing \" is visible"));
}

TEST_F(DriveTest, DumpWritesTheScreenOnShowAndTheOverlaysWithEveryField) {
  addScreen("home", [](rt::Screen& s) {
    auto& go = s.view().addImage("button.png", 400, 300, 200, 100);
    go.name = "go";
    go.color = {1, 0.5f, 0, 1};
    go.alpha = 0.3f;
    go.enabled = false;
    auto& label = s.view().addText("Hi", "arial", 40, 400, 600);
    label.visible = false;
    auto& group = s.view().addGroup();
    group.x = 100;
    group.y = 100;
    auto& box = group.addRoundRect(10, 20, 40, 30, 5, {0, 0, 1, 0.5f});
    // Scaled about its centre, which the bounds checked further down must reflect.
    box.scaleX = box.scaleY = 2;
    group.addImage("photo.png", 0, 0, 10, 10);
    group.addImage("gone.png", 0, 0, 10, 10).name = "gone";
    group.addImage("missing.png", 0, 0, 10, 10);  // no such file: a placeholder is drawn
  });
  addScreen("other", [](rt::Screen& s) { s.view().addText("Elsewhere", "arial", 40, 1, 1); });
  start("other");
  // Leaving "other" for "home" means the dump must hold one screen layer, not two.
  start("home");
  // Discarded outside a handler, so it stays listed until the next sweep.
  const auto& homeGroup =
      static_cast<rt::Group&>(*engine.screens().current()->view().children()[2]);
  // Index 2 is the image named "gone", after the box and photo.png.
  homeGroup.children()[2]->discard();
  engine.overlays().addGroup().discard();
  auto& panel = engine.overlays().addGroup();
  panel.name = "panel";
  panel.addText("Score", "marker felt", 60, 400, 700);
  panel.addImage("photo.png", 400, 711.5, 800, 1423);  // the whole content area

  const Outcome outcome = drive("dump " + file("tree.json").string());
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const auto tree = nlohmann::json::parse(std::ifstream(file("tree.json")));

  EXPECT_EQ(tree["screen"], "home");
  // The screen and the panel; the discarded overlay group is left out.
  ASSERT_EQ(tree["layers"].size(), 2u);
  const auto& screen = tree["layers"][0];
  EXPECT_EQ(screen["type"], "group");
  EXPECT_EQ(screen["name"], nullptr) << "a screen's group is no named reference";
  EXPECT_EQ(screen["tint"], nullptr);
  ASSERT_EQ(screen["children"].size(), 3u);
  EXPECT_EQ(tree["layers"][1]["name"], "panel");
  EXPECT_EQ(tree["layers"][1]["children"][0]["font"], "marker felt");
  // Filling the window's height exactly, with no rounding noise in the pixels.
  EXPECT_EQ(tree["layers"][1]["children"][1]["window"]["y"], 0);
  EXPECT_EQ(tree["layers"][1]["children"][1]["window"]["h"], 1920);

  const rt::Viewport& v = backend.viewport();
  const auto& go = screen["children"][0];
  // Bounds are the top left corner and size in content units: a 200x100 image centred on 400,300
  // starts at 300,250. Fields that do not apply are present as null. Alpha is compared with 0.3
  // exactly, so the dump must not write the longer decimal that widening a float to double would
  // give.
  const nlohmann::json expectedGo = {
      {"type", "image"},
      {"name", "go"},
      {"text", nullptr},
      {"image", "button.png"},
      {"file", "button@2x.png"},  // the drawn file on this high-resolution viewport
      {"font", nullptr},
      {"size", nullptr},
      {"tint", {1, 0.5, 0, 1}},
      {"alpha", 0.3},
      {"visible", true},
      {"enabled", false},
      {"bounds", {{"x", 300}, {"y", 250}, {"w", 200}, {"h", 100}}},
      {"children", nullptr},
  };
  // The one further field is the window rectangle, checked below with a tolerance because its
  // pixels come from a scale that is not a round number.
  EXPECT_EQ(go.size(), expectedGo.size() + 1);
  for (const auto& [key, value] : expectedGo.items()) EXPECT_EQ(go[key], value) << key;
  const auto& window = go["window"];
  EXPECT_NEAR(window["x"].get<double>(), v.toPixelX(300), 1e-3);
  EXPECT_NEAR(window["y"].get<double>(), v.toPixelY(250), 1e-3);
  // The 1423 units of height fill 1920 pixels, a scale of about 1.349, so 200 units come to about
  // 270 pixels.
  EXPECT_NEAR(window["w"].get<double>(), 200 * v.scale, 1e-3);
  EXPECT_NEAR(window["h"].get<double>(), 100 * v.scale, 1e-3);

  const auto& label = screen["children"][1];
  EXPECT_EQ(label["type"], "text");
  EXPECT_EQ(label["name"], nullptr);
  EXPECT_EQ(label["text"], "Hi");
  EXPECT_EQ(label["font"], "arial");
  EXPECT_EQ(label["size"], 40);
  EXPECT_EQ(label["image"], nullptr);
  EXPECT_EQ(label["file"], nullptr);
  EXPECT_EQ(label["visible"], false);
  EXPECT_EQ(label["tint"], nlohmann::json({0, 0, 0, 1}));
  // Measured: two characters of half an em, one line of 1.2 em.
  EXPECT_EQ(label["bounds"], nlohmann::json({{"x", 380}, {"y", 576}, {"w", 40}, {"h", 48}}));

  const auto& group = screen["children"][2];
  ASSERT_EQ(group["children"].size(), 3u) << "the discarded image is left out";
  const auto& box = group["children"][0];
  EXPECT_EQ(box["type"], "rect");
  // Null and not an empty list: a rectangle cannot have children.
  EXPECT_EQ(box["children"], nullptr);
  EXPECT_EQ(box["text"], nullptr);
  EXPECT_EQ(box["tint"], nlohmann::json({0, 0, 1, 0.5}));
  // The box lies at 10,20 in a group at 100,100, so its centre is 110,120. Doubled, it measures
  // 80x60, which puts its corner at 70,90.
  EXPECT_EQ(box["bounds"], nlohmann::json({{"x", 70}, {"y", 90}, {"w", 80}, {"h", 60}}));
  EXPECT_EQ(group["children"][1]["file"], "photo.png");  // no @2x file beside it
  EXPECT_EQ(group["children"][2]["image"], "missing.png");
  EXPECT_EQ(group["children"][2]["file"], nullptr);

  // The folder does not exist, so the file cannot be opened, and the system's reason becomes part
  // of the error.
  const Outcome unwritable = drive("dump " + file("no-such-dir/tree.json").string());
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err, line(1, "cannot write " + file("no-such-dir/tree.json").string() +
                                        ": No such file or directory"));
}

// A backend whose screenshots succeed, and whose drawing may take time on its clock.
class RecordingBackend : public rt::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void render(rt::Engine& engine) override {
    HeadlessBackend::render(engine);
    // Moves the clock on after the drawing, as a slow frame would. With the default cost of zero
    // it stands still.
    setNow(nowMs() + renderCostMs);
  }
  // Notes the path and reports success without writing a file.
  bool writeScreenshot(rt::Engine&, const fs::path& png) override {
    written.push_back(png);
    setNow(nowMs() + screenshotCostMs);
    return true;
  }
  std::vector<fs::path> written;
  double renderCostMs = 0, screenshotCostMs = 0;
};

TEST_F(DriveTest, ScreenshotsGoToTheBackendAndAFailureFailsTheLine) {
  addScreen("home", {});
  start("home");
  const Outcome failed = drive("screenshot shot.png");
  EXPECT_EQ(failed.status, 1);
  // Two messages: the backend says why it could not write, then the script runner names the line
  // that failed.
  EXPECT_EQ(failed.err, "kestrand: cannot write shot.png: the headless backend has no renderer\n" +
                            line(1, "no screenshot written"));

  RecordingBackend recording(backend.viewport(), dir_);
  // The argument is the rest of the line, so the space in "a b.png" belongs to the path.
  std::istringstream script("screenshot shots/a b.png\nwait 10\nscreenshot c.png");
  EXPECT_EQ(rt::drive::runScript(engine, recording, script, {0}), 0);
  EXPECT_EQ(recording.written, (std::vector<fs::path>{"shots/a b.png", "c.png"}));
}

TEST_F(DriveTest, StopsWithStatusZeroOnQuitOrAClosedWindowAndOneWithNoScreen) {
  addScreen("home", {});
  start("home");
  Outcome outcome = drive("quit\nexpect-screen nowhere");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");

  // The first failing line ends the run: the later lines would pass, but the status is still 1.
  outcome = drive("expect-screen nowhere\ngoto home\nexpect-screen home");
  EXPECT_EQ(outcome.status, 1);

  // The user closes the window half-way through a paced wait.
  backend.pushQuit(500);
  const double gameStart = engine.scheduler().now();
  outcome = drive("wait 1000\nexpect-screen nowhere", 1);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(backend.nowMs(), 500);
  // At 30 frames a second the fifteenth step falls due at 500, just when the quit arrives. Game
  // time below 500 shows that this step was not taken.
  EXPECT_LT(engine.scheduler().now() - gameStart, 500);

  // Nothing has been started on this engine, so the run fails before its first line and the
  // message has no line number.
  rt::Engine empty(800, 1423);
  std::istringstream script("expect-screen home");
  testing::internal::CaptureStderr();
  EXPECT_EQ(rt::drive::runScript(empty, backend, script, {0}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kestrand: drive: no screen was entered\n");
}

TEST_F(DriveTest, TimeScalePacesTheStepsAgainstTheWallClockAndRealInputArrives) {
  struct Case {
    double timeScale;
    double wallMs;
  };
  // The wall time is the game time divided by the scale: 1000 ms at scale 2 take 500, at 0.5 they
  // take 2000.
  for (const Case c : {Case{1, 1000}, Case{2, 500}, Case{0.5, 2000}}) {
    SCOPED_TRACE(c.timeScale);
    rt::Engine paced(800, 1423);
    rt::HeadlessBackend wall(backend.viewport(), dir_);
    // A clock that does not start at zero shows that pacing counts from the start of the run.
    wall.setNow(7000);
    paced.screens().add("home", [&paced] {
      return std::make_unique<BuiltScreen>(
          [&paced](rt::Screen& s) {
            auto& ball = s.view().addImage("ball.png", 0, 100, 50, 50);
            // Moves for longer than the wait, so there is something new to draw on each step.
            paced.scheduler().moveTo(ball, 800, 100, 5000);
            auto& b = s.view().addImage("button.png", 400, 300, 200, 100);
            auto& label = s.view().addText("Up", "arial", 40, 400, 600);
            b.onTouch = [&label](const rt::TouchEvent&) { label.text = "Pressed"; };
          },
          nullptr);
    });
    paced.run([&] { paced.screens().goTo("home"); });
    // Due half-way through the wait in wall time, for example at 7250 for scale 2, so the label
    // has changed by the time the next line looks at it.
    wall.pushTouch(TouchPhase::Began, 400, 300, 7000 + c.wallMs / 2);

    std::istringstream script("wait 1000\nexpect-text Pressed");
    EXPECT_EQ(rt::drive::runScript(paced, wall, script, {c.timeScale}), 0);
    EXPECT_NEAR(wall.nowMs() - 7000, c.wallMs, 1e-6);
    EXPECT_EQ(paced.scheduler().now(), 1000);
    // A window may be watched: one frame per step while the ball moves.
    EXPECT_EQ(wall.renders(), 30);
  }
}

TEST_F(DriveTest, PacingAbsorbsSlowFramesWithoutDriftingOrRushingToCatchUp) {
  addScreen("home", [this](rt::Screen& s) {
    auto& ball = s.view().addImage("ball.png", 0, 100, 50, 50);
    engine.scheduler().moveTo(ball, 800, 100, 5000);
  });
  start("home");
  RecordingBackend slow(backend.viewport(), dir_);
  // Well within the 33.3 ms between frames, so a paced run can absorb it by pausing less.
  slow.renderCostMs = 10;
  // About fifteen frames long. The wait after it must start counting afresh and not hurry to make
  // up the time.
  slow.screenshotCostMs = 500;
  std::istringstream script("wait 1000\nscreenshot a.png\nwait 1000");
  EXPECT_EQ(rt::drive::runScript(engine, slow, script, {1}), 0);
  // Each wait takes its second of wall time (plus its last frame's cost), however long the
  // frames and the screenshot between them took.
  EXPECT_NEAR(slow.nowMs(), 1010 + 500 + 1010, 1e-6);
  // Thirty for each wait: no frame is dropped after the screenshot and none is added.
  EXPECT_EQ(slow.renders(), 60);
}

}  // namespace

namespace {

TEST_F(DriveTest, KeysAndWindowChangesGoThroughTheBackendsQueue) {
  std::vector<std::string> keys;
  engine.setKeyHandler([&](const rt::KeyPress& press) {
    // A press is logged as its character, with "+shift" when Shift is held; "Shift+Q" arrives as a
    // lower-case q with the flag set.
    keys.push_back(std::string(1, press.character) + (press.shift ? "+shift" : ""));
  });
  addScreen("home", {});
  start("home");

  Outcome outcome = drive(
      "key 4\nkey Shift+Q\nwindow minimise\nkey 5\nwait 5000\nwindow restore\nkey 6\n"
      "key Ctrl+Q\nexpect-screen nowhere");
  // Ctrl+Q ends the run with status 0, as quit does, so the expectation after it, which would
  // fail, is not reached.
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(keys, (std::vector<std::string>{"4", "q+shift", "6"})) << "none while minimised";
  // The restore in the script must have lifted the pause that minimising brought.
  EXPECT_FALSE(engine.paused());
  // A later run goes on from the game's own time, five seconds behind the clocks it was given.
  const double before = engine.scheduler().now();
  outcome = drive("wait 100\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The 5000 ms spent minimised must not be added to this wait.
  EXPECT_NEAR(engine.scheduler().now() - before, 100, 1e-6);

  for (const char* bad : {"window", "window close", "key"}) {
    outcome = drive(std::string(bad) + "\n");
    EXPECT_EQ(outcome.status, 1) << bad;
    // Checks that the right line is blamed and leaves the wording open.
    EXPECT_NE(outcome.err.find("drive line 1: "), std::string::npos) << outcome.err;
  }
}

}  // namespace
