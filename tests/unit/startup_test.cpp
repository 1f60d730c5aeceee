// Start-up: counters read from their boxes, initialised when absent, then the title screen.
#include <string>
#include <vector>

#include "tests/support/game_fixture.h"
#include "tests/support/open_files_exhausted.h"

namespace kestrand::testing {
namespace {

// The console lines that follow the box values on every launch these tests check, "1" up to "50"
// in order. Each expected log is its box lines joined to this list, so any extra or missing line
// fails the comparison.
std::vector<std::string> oneToFifty() {
  std::vector<std::string> lines;
  for (int n = 1; n <= 50; ++n) lines.push_back(std::to_string(n));
  return lines;
}

// Takes the first list by value, so it can be extended and returned while the second stays
// untouched.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

using StartupTest = GameFixture;

// With no box file written beforehand, all three reads print nil before the first 5 appears. What
// the game writes ends in a newline.
TEST_F(StartupTest, FirstLaunchInitialisesEveryBoxToFive) {
  launch();
  EXPECT_EQ(console.lines, concat({"nil", "nil", "nil", "5", "5", "5"}, oneToFifty()));
  for (const char* name : {"skips", "removes", "hints"}) {
    EXPECT_EQ(readBox(name), std::string("{\"") + name + "\":5}\n");
  }
  EXPECT_EQ(screen(), "start");
  EXPECT_EQ(native.statusBarHidden, 1);
  EXPECT_EQ(audio.loaded, (std::vector<std::string>{"click.mp3", "cheers.mp3"}));
}

// The seeded files have no trailing newline while the game's own writes do, so an exact match also
// catches a rewrite of the same number. A stored 0 counts as a value: it prints "0" and no 5
// follows.
TEST_F(StartupTest, StoredValuesAreReadAndNotRewritten) {
  writeBox("skips", "{\"skips\":0}");
  writeBox("removes", "{\"removes\":3}");
  writeBox("hints", "{\"hints\":7}");
  launch();
  EXPECT_EQ(console.lines, concat({"0", "3", "7"}, oneToFifty()));
  EXPECT_EQ(readBox("skips"), "{\"skips\":0}") << "not rewritten";
  EXPECT_EQ(readBox("hints"), "{\"hints\":7}");
}

// The boxes are read in the order skips, removes, hints, and one 5 follows for each nil, here only
// for hints.
TEST_F(StartupTest, OnlyTheEmptyBoxIsInitialised) {
  writeBox("skips", "{\"skips\":2}");
  writeBox("removes", "{\"removes\":4}");
  launch();
  EXPECT_EQ(console.lines, concat({"2", "4", "nil", "5"}, oneToFifty()));
  EXPECT_EQ(readBox("skips"), "{\"skips\":2}");
  EXPECT_EQ(readBox("hints"), "{\"hints\":5}\n");
}

// JSON cut short and a string in place of the number both read as nil and are overwritten with 5,
// while the intact box between them keeps its 3.
TEST_F(StartupTest, UnreadableBoxCountsAsEmpty) {
  writeBox("skips", "{\"skips\":");
  writeBox("removes", "{\"removes\":3}");
  writeBox("hints", "{\"hints\":\"many\"}");
  ::testing::internal::CaptureStderr();
  launch();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(console.lines, concat({"nil", "3", "nil", "5", "5"}, oneToFifty()));
  EXPECT_EQ(readBox("skips"), "{\"skips\":5}\n");
  EXPECT_EQ(readBox("hints"), "{\"hints\":5}\n");
  EXPECT_NE(errors.find("skips"), std::string::npos) << errors;
}

TEST_F(StartupTest, ABoxThatCannotBeReadIsLeftAsItIsAndTheGamePlaysWithFive) {
  writeBox("skips", "{\"skips\":49}\n");
  writeBox("removes", "{\"removes\":3}");
  ::testing::internal::CaptureStderr();
  // The guard lives only as long as this callback, so skips is opened under it while hints can
  // still be given its file.
  launch([](rt::BoxStore& boxes) {
    const testing_support::OpenFilesExhausted busy;
    boxes.open("skips");
  });
  EXPECT_EQ(console.lines, concat({"nil", "3", "nil", "5", "5"}, oneToFifty()));
  // The write changes what the store reads back, 4, but the file keeps 49. Capture ends only after
  // it, so its messages are collected too.
  game().stores.of("skip").write(4);  // a lifeline used later in the run
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(readBox("skips"), "{\"skips\":49}\n");
  EXPECT_EQ(readBox("hints"), "{\"hints\":5}\n");
  EXPECT_NE(errors.find("skips: playing with 5 for this run"), std::string::npos) << errors;
  EXPECT_EQ(game().stores.of("skip").read(), 4);
}

TEST_F(StartupTest, AdvertisingIdentifierFollowsThePlatform) {
  struct Case {
    std::string platform, expected;
  };
  for (const Case& c :
       {Case{"Android", "init vungle 0123456789abcdef01234567"},
        Case{"Linux", "init vungle 123456789"}, Case{"iOS", "init vungle 123456789"}}) {
    // Recorders, engine, state and box directory are new for each platform, so the recorded calls
    // come from this start alone. The session is declared last and therefore destroyed before
    // everything local that was passed to startUp.
    RecordingAds recorded;
    RecordingNative platform;
    platform.platform = c.platform;
    rt::Engine localEngine(800, 1200);
    RecordingAudio localAudio(localEngine.scheduler());
    GameState localState;
    RecordingConsole localConsole;
    const Services local{localEngine, localAudio,   platform, recorded,
                         random,      localConsole, metrics};
    rt::BoxStore localBoxes(dataDir() / c.platform);
    const auto localSession = startUp(local, localBoxes, bank, localState, settings());
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{c.expected})) << c.platform;
  }
}

// The stored 3 differs from the expected 10, 10 and 50, so a counter wrongly taken from a box
// would show.
TEST_F(StartupTest, TitleScreenStartsANewGameWhateverTheStoresHold) {
  writeBox("skips", "{\"skips\":3}");
  writeBox("removes", "{\"removes\":3}");
  writeBox("hints", "{\"hints\":3}");
  launch();
  EXPECT_EQ(state.lifelinesLeft["skip"], 10);
  EXPECT_EQ(state.lifelinesLeft["remove"], 10);
  EXPECT_EQ(state.lifelinesLeft["hint"], 50);
  EXPECT_EQ(state.numberCorrect, 0);
  EXPECT_TRUE(state.questionCounts);
  EXPECT_FALSE(state.level.has_value());
  EXPECT_EQ(readBox("skips"), "{\"skips\":3}") << "the new game's counters are not stored";
}

}  // namespace
}  // namespace kestrand::testing
