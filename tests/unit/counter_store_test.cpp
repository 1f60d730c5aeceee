/*
 * Checks that a counter is kept in a JSON file named after it, written at once and apart from its
 * neighbours. Each CounterStore works through a shared BoxStore on a temporary folder, and the
 * tests read the files directly as well as through the store.
 */
#include "game/counter_store.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

using testing_support::readFile;

namespace fs = std::filesystem;

class CounterStoreTest : public testing::Test {
 protected:
  testing_support::TempDir temp_{"kestrand-counters"};
  // Taken from temp_, so it must stay declared after it.
  const fs::path dir_ = temp_.path();
};

TEST_F(CounterStoreTest, AWriteIsSavedAtOnceUnderTheStoresOwnName) {
  {
    rt::BoxStore boxes(dir_);
    kestrand::CounterStore skips(boxes, "skips");
    EXPECT_EQ(skips.name(), "skips");
    EXPECT_EQ(skips.read(), std::nullopt);  // first launch
    skips.write(5);
    EXPECT_EQ(skips.read(), 5);
    // Read while the store is still open, so the write cannot have waited for a destructor.
    EXPECT_EQ(readFile(dir_ / "skips.json"), "{\"skips\":5}\n");
    skips.write(9);
  }
  // A second store over the same folder has to get the 9 from disk.
  rt::BoxStore fresh(dir_);
  EXPECT_EQ(kestrand::CounterStore(fresh, "skips").read(), 9);
  EXPECT_EQ(kestrand::CounterStore(fresh, "hints").read(), std::nullopt);
}

TEST_F(CounterStoreTest, WritingOneCounterLeavesTheOtherBoxesUntouched) {
  rt::BoxStore boxes(dir_);
  kestrand::CounterStore skips(boxes, "skips");
  kestrand::CounterStore removes(boxes, "removes");
  kestrand::CounterStore hints(boxes, "hints");
  skips.write(3);
  removes.write(3);
  hints.write(3);

  // Bytes alone would miss a file rewritten with the same content; the inode and the modification
  // time, to the nanosecond, reveal it.
  struct Snapshot {
    std::string bytes;
    struct stat info;
  };
  const auto snapshot = [&](const char* name) {
    Snapshot s{readFile(dir_ / (std::string(name) + ".json")), {}};
    EXPECT_EQ(::stat((dir_ / (std::string(name) + ".json")).c_str(), &s.info), 0);
    return s;
  };
  const Snapshot skipsBefore = snapshot("skips");
  const Snapshot hintsBefore = snapshot("hints");

  removes.write(2);
  EXPECT_EQ(readFile(dir_ / "removes.json"), "{\"removes\":2}\n");
  for (const auto& [name, before] : {std::pair{"skips", skipsBefore}, {"hints", hintsBefore}}) {
    SCOPED_TRACE(name);
    const Snapshot after = snapshot(name);
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.info.st_ino, before.info.st_ino);  // not replaced by a rename
    EXPECT_EQ(after.info.st_mtim.tv_sec, before.info.st_mtim.tv_sec);
    EXPECT_EQ(after.info.st_mtim.tv_nsec, before.info.st_mtim.tv_nsec);
  }
  EXPECT_EQ(skips.read(), 3);
  EXPECT_EQ(hints.read(), 3);
}

}  // namespace
