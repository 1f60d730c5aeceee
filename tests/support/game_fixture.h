// A whole game, headless: the real start-up and screens over recording stand-ins for sound,
// the platform's services and the advertising service, with a clock the test advances.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "game/bank_data.h"
#include "game/bank_validator.h"
#include "runtime/box_store.h"
#include "runtime/engine.h"
#include "runtime/text_metrics.h"
#include "screens/game.h"
#include "tests/support/picture.h"
#include "tests/support/temp_dir.h"

namespace kestrand::testing {

// One record shape serves all five operations, and fields an operation lacks stay 0. For example,
// fadeOut(2, 500) at 1000 ms becomes {"fade", 0, 2, 0, 500, 0, 1000}.
struct SoundCall {
  std::string what;  // "play", "volume", "fade", "rewind", "stop"
  int sound = 0, channel = 0, loops = 0, durationMs = 0;
  float volume = 0;
  double at = 0;  // game time in ms
  // Compares every field exactly, the time included, so an expected call must carry the very same
  // `at`.
  bool operator==(const SoundCall&) const = default;
};

class RecordingAudio final : public rt::Audio {
 public:
  // Keeps a reference to the scheduler, which must outlive this object.
  explicit RecordingAudio(const rt::Scheduler& clock) : clock_(clock) {}
  std::vector<std::string> loaded;
  std::vector<SoundCall> calls;
  rt::SoundId load(std::string_view file) override {
    loaded.emplace_back(file);
    // An id is the file's index in `loaded`: the first file gets 0, the second 1. Loading the same
    // file twice gives two ids.
    return static_cast<rt::SoundId>(loaded.size() - 1);
  }
  int play(rt::SoundId sound, int channel, int loops, int durationMs) override {
    calls.push_back({"play", sound, channel, loops, durationMs, 0, clock_.now()});
    // Returns the channel asked for as it is; no free channel is chosen and no play fails.
    return channel;
  }
  void setVolume(int channel, float volume) override {
    calls.push_back({"volume", 0, channel, 0, 0, volume, clock_.now()});
  }
  void fadeOut(int channel, int ms) override {
    calls.push_back({"fade", 0, channel, 0, ms, 0, clock_.now()});
  }
  void rewind(int channel) override {
    calls.push_back({"rewind", 0, channel, 0, 0, 0, clock_.now()});
  }
  void stop(int channel) override { calls.push_back({"stop", 0, channel, 0, 0, 0, clock_.now()}); }
  // Counts plays of sound 0, the first file loaded, so the count means clicks only while start-up
  // loads the click sound before the others.
  int clicks() const {
    int n = 0;
    for (const auto& c : calls) n += c.what == "play" && c.sound == 0;
    return n;
  }

 private:
  const rt::Scheduler& clock_;
};

class RecordingNative final : public rt::Native {
 public:
  std::string platform = "Linux";
  std::vector<std::string> urls;
  struct Email {
    std::string subject, body;
    std::filesystem::path attachment;
  };
  std::vector<Email> emails;
  std::vector<std::string> texts;
  int immersiveRequests = 0, statusBarHidden = 0;
  void hideStatusBar() override { ++statusBarHidden; }
  void setImmersiveSticky() override { ++immersiveRequests; }
  std::string platformName() const override { return platform; }
  void openUrl(const std::string& url) override { urls.push_back(url); }
  void composeEmail(std::string_view subject, std::string_view body,
                    const std::filesystem::path& attachment) override {
    // The views are copied into strings because the text they point to may be gone by the time the
    // test looks.
    emails.push_back({std::string(subject), std::string(body), attachment});
  }
  void composeSms(std::string_view body) override { texts.emplace_back(body); }
  std::vector<int> rumbles;  // each one's length in ms
  void rumble(int ms) override { rumbles.push_back(ms); }
};

class RecordingAds final : public rt::Ads {
 public:
  std::vector<std::string> calls;
  void initialise(std::string_view provider, std::string_view appId) override {
    calls.push_back("init " + std::string(provider) + " " + std::string(appId));
  }
  void show() override { calls.push_back("show"); }
  int shows() const {
    int n = 0;
    // Matches the whole entry, so the "init ..." entries in the same list are not counted.
    for (const auto& c : calls) n += c == "show";
    return n;
  }
};

class RecordingConsole final : public rt::Console {
 public:
  std::vector<std::string> lines;
  std::function<void(std::string_view)> onLine;  // runs as each line is written
  void line(std::string_view text) override {
    lines.emplace_back(text);
    // The line is stored first, so the callback already finds it at the end of `lines`.
    if (onLine) onLine(text);
  }
};

inline QuestionBank builtInBank() {
  std::vector<std::string> faults;
  auto bank = parseBank(builtInBankJson(), faults);
  // Throws because gtest's ASSERT macros need a function returning void. Reading the first fault
  // relies on parseBank reporting at least one whenever it returns no bank.
  if (!bank) throw std::runtime_error("built-in bank invalid: " + faults.front());
  return *bank;
}

// Members are built in the order declared and destroyed in reverse, and the order matters: the
// temporary folder comes before the path read from it, the engine before the audio that uses its
// scheduler, and the session last, so it goes before the boxes, state and services it was given.
class GameFixture : public ::testing::Test {
 protected:
  GameFixture()
      : dataDir_(temp_.path()), engine(800, 1423), audio(engine.scheduler()), bank(builtInBank()) {}

  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Runs start-up against the data folder (boxes written beforehand are what it finds);
  // `opening` may open boxes first, as start-up will find them open.
  void launch(const std::function<void(rt::BoxStore&)>& opening = {}) {
    boxes = std::make_unique<rt::BoxStore>(dataDir_);
    if (opening) opening(*boxes);
    // Start-up gets the fixture's own state, bank and recorders, so a test can set them before
    // launch() and read them afterwards.
    session = startUp(services(), *boxes, bank, state, settings());
    settle();
  }
  Services services() { return {engine, audio, native, ads, random, console, metrics}; }
  Settings settings() const {
    return {{"0123456789abcdef01234567", "123456789"}, "https://store.example", dataDir_};
  }
  // The game start-up built; only after launch().
  Game& game() const { return session->game; }
  void writeBox(const std::string& name, const std::string& content) {
    // The content is written as it stands, so a test can also plant a damaged box. The temporary
    // stream closes at the end of the statement, which puts the text on disk before launch() reads
    // it.
    std::ofstream(dataDir_ / (name + ".json")) << content;
  }
  std::string readBox(const std::string& name) const {
    std::ifstream in(dataDir_ / (name + ".json"));
    // A missing box reads as an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Game time, in frame steps as the loop takes them.
  void advance(double ms) {
    // Steps are a thirtieth of a second, and the last is cut short to land on `end`: from 0,
    // advance(50) stops at about 33.3 and then at 50. Zero or a negative `ms` does nothing.
    const double end = now_ + ms;
    while (now_ < end) {
      now_ = std::min(end, now_ + 1000.0 / 30);
      engine.advance(now_);
    }
  }
  void settle() {
    // Gives up quietly after 1000 frames, about 33 seconds of game time, so an endless animation
    // cannot hang the test. A test that depends on rest should check engine.settled() itself.
    for (int i = 0; i < 1000 && !engine.settled(); ++i) advance(1000.0 / 30);
  }
  std::string screen() { return engine.screens().currentName(); }
  // What a player sees now.
  Picture look() { return Picture::of(engine); }
  rt::Rect contentArea() const { return {0, 0, engine.width(), engine.height()}; }

  // The topmost shown object with this named reference (overlays first), or null.
  rt::Node* find(const std::string& name) {
    return findIf([&](const rt::Node& n) { return n.name == name; });
  }
  // The topmost shown text showing exactly `text`, or null.
  rt::Text* findText(const std::string& text) {
    // The cast is sound because the match tests the node's kind before its text; a null result
    // passes through unchanged.
    return static_cast<rt::Text*>(findIf([&](const rt::Node& n) {
      return n.kind() == rt::Node::Kind::Text && static_cast<const rt::Text&>(n).text == text;
    }));
  }
  rt::Node* findImage(const std::string& file) {
    return findIf([&](const rt::Node& n) {
      return n.kind() == rt::Node::Kind::Image && static_cast<const rt::Image&>(n).file == file;
    });
  }
  int countIf(const std::function<bool(const rt::Node&)>& match) {
    int count = 0;
    // Hidden nodes are skipped before `match` runs; each shown match adds 1.
    visit(engine.root(), [&](rt::Node& n) { count += n.shownOnScreen() && match(n); });
    return count;
  }

  // Touches at the centre of a named object, through the real hit-testing.
  void down(const std::string& name) { touchNamed(rt::TouchPhase::Began, name); }
  // Looks the object up again, so the release lands on its centre as it is now, and fails the test
  // if the touch-down took it off the screen.
  void up(const std::string& name) { touchNamed(rt::TouchPhase::Ended, name); }
  // No game time passes between the two touches; settle() then lets whatever they started finish.
  void tap(const std::string& name) {
    down(name);
    up(name);
    settle();
  }
  void tapAt(float x, float y) {
    engine.touch(rt::TouchPhase::Began, x, y);
    engine.touch(rt::TouchPhase::Ended, x, y);
    settle();
  }

  RecordingNative native;
  RecordingAds ads;
  // A fixed seed gives every test the same sequence of draws.
  rt::Random random{42};
  RecordingConsole console;

 private:
  testing_support::TempDir temp_{"kestrand-test"};
  std::filesystem::path dataDir_;

 protected:
  rt::Engine engine;
  RecordingAudio audio;
  QuestionBank bank;
  GameState state;
  rt::EstimatedTextMetrics metrics;
  std::unique_ptr<rt::BoxStore> boxes;
  std::unique_ptr<Session> session;

 private:
  void touchNamed(rt::TouchPhase phase, const std::string& name) {
    rt::Node* node = find(name);
    // A failed ASSERT leaves only this function: the calling test runs on, and tap() still tries
    // the release.
    ASSERT_NE(node, nullptr) << "nothing shown is named " << name;
    const rt::Rect b = node->bounds();
    // Only the point is handed over, not the node, so whatever hit-testing picks there receives
    // the touch.
    engine.touch(phase, b.centerX(), b.centerY());
  }
  // Visits a node before its children, and the children in list order. `f` must not add or remove
  // children, since the loop is walking that list.
  static void visit(rt::Node& node, const std::function<void(rt::Node&)>& f) {
    f(node);
    if (node.kind() != rt::Node::Kind::Group) return;
    for (auto& child : static_cast<rt::Group&>(node).children()) visit(*child, f);
  }
  rt::Node* findIf(const std::function<bool(const rt::Node&)>& match) {
    rt::Node* found = nullptr;  // the last one in draw order is the topmost
    // The walk never stops early: with matches A, B and C in draw order, C is returned. A matching
    // child therefore wins over its matching group.
    visit(engine.root(), [&](rt::Node& n) {
      if (n.shownOnScreen() && match(n)) found = &n;
    });
    return found;
  }
  // The last time given to the engine. Move the clock through advance(), since calling
  // engine.advance() directly would leave this value behind.
  double now_ = 0;
};

}  // namespace kestrand::testing
