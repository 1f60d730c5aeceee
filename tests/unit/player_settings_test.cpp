// The settings box: full screen and mute kept beside the counters, read back at the next start,
// whole after a kill during a save, and never touching the counters' boxes.
#include "runtime/player_settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::readFile;

namespace fs = std::filesystem;

TEST(PlayerSettingsTest, ChangesAreKeptForTheNextStartAndTheCountersAreLeftAlone) {
  const testing_support::TempDir dir;
  // Written before the store opens and compared byte for byte at the end, so a save that rewrote
  // the counters would show.
  std::ofstream(dir.path() / "skips.json") << "{\"skips\":3}\n";
  {
    // The block ends the first store and box before the files are read and a second store opens
    // the same directory, as at a new start.
    rt::BoxStore store(dir.path());
    rt::SettingsBox box(store);
    EXPECT_EQ(box.kept(), rt::PlayerSettings{}) << "off, off on a first launch";
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json")) << "nothing written unasked";
    box.keep({.fullscreen = true, .muted = false});
    box.keep({.fullscreen = true, .muted = true});
  }
  EXPECT_EQ(readFile(dir.path() / "settings.json"), "{\"fullscreen\":1,\"mute\":1}\n");
  EXPECT_EQ(readFile(dir.path() / "skips.json"), "{\"skips\":3}\n");
  rt::BoxStore store(dir.path());
  const rt::SettingsBox again(store);
  EXPECT_EQ(again.kept(), (rt::PlayerSettings{.fullscreen = true, .muted = true}));
}

TEST(PlayerSettingsTest, ASwitchThatIsNotZeroOrOneIsOffAndSaidOnce) {
  const testing_support::TempDir dir;
  // One bad value beside a good one: 2 falls back to off, while the mute of 1 is still taken.
  std::ofstream(dir.path() / "settings.json") << "{\"fullscreen\":2,\"mute\":1}";
  testing::internal::CaptureStderr();
  rt::BoxStore store(dir.path());
  const rt::SettingsBox box(store);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(box.kept(), (rt::PlayerSettings{.fullscreen = false, .muted = true}));
  EXPECT_NE(said.find("\"fullscreen\" holds 2, not 0 or 1"), std::string::npos) << said;
  // The first line break is also the last character, so there is exactly one line. An empty text
  // would pass here, with npos on both sides, but fails the check above.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
}

// A writer that flips the settings without pause is killed at random moments: the file is then
// always one whole save, read without a word.
TEST(PlayerSettingsTest, KilledWhileSavingTheSettingsAreOneWholeSave) {
  const testing_support::TempDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("delay seed " + std::to_string(seed));
  std::mt19937 delays(seed);
  std::uniform_int_distribution<int> delayMicros(200, 3000);
  for (int round = 0; round < 150; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child loops until SIGKILL ends it, so it never runs on into the parent's checks.
    if (child == 0) {
      rt::BoxStore store(dir.path());
      rt::SettingsBox box(store);
      // The two switches are always opposite, so an equal pair read back means a mix of two saves
      // or a fall back to the defaults, which are both off.
      for (bool full = false;; full = !full) box.keep({.fullscreen = full, .muted = !full});
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(delays)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting makes sure the writer is gone before the parent opens its directory.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    testing::internal::CaptureStderr();
    rt::BoxStore store(dir.path());
    const rt::SettingsBox box(store);
    ASSERT_EQ(testing::internal::GetCapturedStderr(), "") << "round " << round;
    // An early kill can come before the first save. The directory is kept from round to round, so
    // later children start from what the last one left.
    if (fs::exists(dir.path() / "settings.json")) {
      ASSERT_NE(box.kept().fullscreen, box.kept().muted) << "round " << round << ": mixed saves";
    }
  }
  EXPECT_TRUE(fs::exists(dir.path() / "settings.json")) << "no save ever completed";
}

}  // namespace
