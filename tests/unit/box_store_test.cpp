/*
 * Exercises the store that keeps small counters and records as JSON files, one file per box. Most
 * tests plant a file or an obstacle, open a box, then compare its value, its found() state, the
 * stderr lines and the bytes a save leaves behind. Stderr capture has to begin before the call
 * whose messages are counted. The last tests fork real processes: two writers that share one box,
 * and a writer killed at random moments, whose progress the parent follows through shared memory
 * to know which values the file may hold.
 */
#include "runtime/box_store.h"
#include "tests/support/files.h"
#include "tests/support/open_files_exhausted.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <new>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using testing_support::readFile;

namespace fs = std::filesystem;

using testing_support::TempDir;

// Replaces any earlier content. The unnamed stream is closed when the statement ends, so a store
// opened next sees all the bytes.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Empty text gives no lines, and a final newline adds no empty one, so the size of the result is
// the number of diagnostics.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Each test gets its own temporary folder, so boxes saved by one test are never seen by another.
class BoxStoreTest : public testing::Test {
 protected:
  fs::path file(const std::string& name) const { return dir_.path() / name; }
  TempDir dir_;
};

TEST_F(BoxStoreTest, SavedValuesReadBackFromAFreshStoreAsExactBytes) {
  testing::internal::CaptureStderr();
  {
    // The inner block ends this store before the files are read again, so the later checks rest on
    // what reached the disk.
    rt::BoxStore store(dir_.path());
    rt::Box& one = store.open("skips");
    EXPECT_EQ(one.found(), rt::Box::Found::Missing);
    one.set(5);
    EXPECT_TRUE(one.save());
    EXPECT_EQ(readFile(file("skips.json")), "{\"skips\":5}\n");
    one.set(12);
    EXPECT_TRUE(one.save());

    rt::Box& largest = store.open("hints");
    largest.set(2147483647);
    EXPECT_TRUE(largest.save());
  }
  EXPECT_EQ(readFile(file("skips.json")), "{\"skips\":12}\n");
  EXPECT_EQ(readFile(file("hints.json")), "{\"hints\":2147483647}\n");
  // The iterator pair lists the folder, so a size of 2 means skips.json and hints.json and nothing
  // else.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir_.path()), {}).size(), 2u)
      << "no temporary file stays behind";

  rt::BoxStore fresh(dir_.path());
  EXPECT_EQ(fresh.open("skips").get(), 12);
  EXPECT_EQ(fresh.open("skips").found(), rt::Box::Found::Value);
  EXPECT_EQ(fresh.open("hints").get(), 2147483647);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(BoxStoreTest, OpenReadsTheFileOnceAndKeepsOneBoxPerName) {
  writeFile(file("hints.json"), "{\"hints\":3}\n");
  rt::BoxStore store(dir_.path());
  rt::Box& first = store.open("hints");
  store.open("other");  // more boxes must not move the first one
  // The file now says 40, but the box was read at the first open, so the second open must still
  // give 3.
  writeFile(file("hints.json"), "{\"hints\":40}\n");
  rt::Box& again = store.open("hints");
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(again.name(), "hints");
  EXPECT_EQ(again.get(), 3);
}

TEST_F(BoxStoreTest, MissingFileIsSilentAndCreatesNothing) {
  testing::internal::CaptureStderr();
  // Neither folder exists yet; the constructor creates both levels, while opening a missing box
  // writes no file.
  rt::BoxStore store(dir_.path() / "new" / "nested");
  EXPECT_EQ(store.open("skips").get(), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(fs::is_directory(dir_.path() / "new" / "nested"));
  EXPECT_TRUE(fs::is_empty(dir_.path() / "new" / "nested"));
}

TEST_F(BoxStoreTest, LeftoverTemporaryFilesOfTheBoxAreRemovedOnOpenAndNothingElse) {
  writeFile(file("skips.json"), "{\"skips\":3}\n");
  writeFile(file("skips.json.tmp"), "{\"skips\":9");  // the old form, a save cut short
  // A process that has gone (pids are below 2^22 on Linux) and one that is running: this one.
  writeFile(file("skips.json.99999999.1.tmp"), "{\"skips\":8");
  // The parent's pid belongs to a live process other than the one opening the store, so this name
  // looks like another game's save in progress.
  const std::string ours = "skips.json." + std::to_string(::getppid()) + ".4.tmp";
  writeFile(file(ours), "{\"skips\":7");
  writeFile(file("hints.json.tmp"), "another box's");
  writeFile(file("skips.json.notes.tmp"), "not a temporary file of ours");
  // Its pid part, 77777777, is above the 2^22 limit, so the link counts as a leftover. Removing it
  // must delete the link and not the box it points to.
  fs::create_symlink(file("skips.json"), file("skips.json.77777777.2.tmp"));

  testing::internal::CaptureStderr();
  rt::BoxStore store(dir_.path());
  EXPECT_EQ(store.open("skips").get(), 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(fs::exists(file("skips.json.tmp")));
  EXPECT_FALSE(fs::exists(file("skips.json.99999999.1.tmp")));
  // is_symlink looks at the entry itself, where exists would follow the link to skips.json.
  EXPECT_FALSE(fs::is_symlink(file("skips.json.77777777.2.tmp")));
  EXPECT_EQ(readFile(file("skips.json")), "{\"skips\":3}\n") << "the link's target stays";
  EXPECT_TRUE(fs::exists(file(ours))) << "a running game's save in progress is not touched";
  EXPECT_TRUE(fs::exists(file("hints.json.tmp")));
  EXPECT_TRUE(fs::exists(file("skips.json.notes.tmp")));
}

// One file content and what opening it as the box "skips" must give. Both skips and fault may be
// set: the value was usable, but something beside it was dropped.
struct ContentCase {
  const char* label;
  std::string content;
  std::optional<std::int64_t> skips;  // what the box "skips" reads as
  // Expected in the one diagnostic; nullptr: none. With a value read, what was dropped.
  const char* fault;
};

TEST_F(BoxStoreTest, OnlyTheBoxsOwnKeyWithAWholeNumberInRangeIsReadAndBadFilesAreRewrittenClean) {
  const std::string digits400(400, '9');
  // Contents with a NUL need an explicit length, since a plain literal would stop at it. Positions
  // in messages count from 1: {"skips":5} takes 11 bytes, so a NUL right after it is byte 12, and
  // four more bytes of junk make 16. The oversized case is 11 bytes plus 5000 spaces, hence 5011.
  const std::vector<ContentCase> cases = {
      {"zero", "{\"skips\":0}\n", 0, nullptr},
      {"minus zero", "{\"skips\":-0}\n", 0, nullptr},
      {"largest", "{\"skips\":2147483647}", 2147483647, nullptr},
      {"spaced", " { \"skips\" : 7 }\n\n", 7, nullptr},
      {"empty", "", std::nullopt, "empty"},
      {"blank", "  \n", std::nullopt, "empty"},
      {"truncated", "{\"skips\":4", std::nullopt, "truncated"},
      {"unparsable", "{skips:4}\n", std::nullopt, "not valid JSON"},
      {"trailing junk", "{\"skips\":4}x", std::nullopt, "not valid JSON"},
      {"binary", std::string("\0\xff\x01", 3), std::nullopt, "NUL byte at byte 1"},
      {"array", "[4]\n", std::nullopt, "not an object"},
      {"bare number", "4\n", std::nullopt, "not an object"},
      {"no key", "{}\n", std::nullopt, "has no key \"skips\""},
      {"another box's key", "{\"hint\":5}\n", std::nullopt, "the key \"hint\", not \"skips\""},
      {"a foreign key beside its own", "{\"other\":1,\"skips\":3}", 3, "key \"other\" also"},
      {"another box's key beside its own", "{\"skip\":5,\"skips\":6}", 6, "key \"skip\" also"},
      {"its key twice", "{\"skips\":3,\"skips\":4}", 4, "given 2 times; the last is kept"},
      {"two foreign keys, not its own", "{\"a\":1,\"b\":2}", std::nullopt,
       "has no key \"skips\" (it holds \"a\", \"b\")"},
      {"junk after a NUL", std::string("{\"skips\":5}\0junk", 16), std::nullopt,
       "NUL byte at byte 12"},
      {"a NUL at the end", std::string("{\"skips\":5}\n\0", 13), std::nullopt, "NUL byte"},
      {"string", "{\"skips\":\"4\"}", std::nullopt, "string"},
      {"null", "{\"skips\":null}", std::nullopt, "null"},
      {"boolean", "{\"skips\":true}", std::nullopt, "boolean"},
      {"nested", "{\"skips\":{\"skips\":4}}", std::nullopt, "object"},
      {"negative", "{\"skips\":-1}", std::nullopt, "below 0"},
      {"too big", "{\"skips\":2147483648}", std::nullopt, "above 2147483647"},
      {"past 64 bits", "{\"skips\":99999999999999999999}", std::nullopt, "not a whole number"},
      {"past a double", "{\"skips\":1e999}", std::nullopt, "too large"},
      {"past a double, negative", "{\"skips\":-1e999}", std::nullopt, "too large"},
      {"400 digits", "{\"skips\":" + digits400 + "}", std::nullopt, "too large"},
      {"fraction", "{\"skips\":4.5}", std::nullopt, "not a whole number"},
      {"float form", "{\"skips\":4.0}", std::nullopt, "not a whole number"},
      {"over the size of a box", "{\"skips\":4}" + std::string(5000, ' '), std::nullopt,
       "5011 bytes"},
      {"a key that forges a line", "{\"x\\nkestrand: \\u001b[31mforged\":1}", std::nullopt,
       "\"x\\x0Akestrand: \\x1B[31mforged\""},
  };
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new folder for each case keeps a rewritten file or a leftover from reaching the next one.
    const TempDir dir;
    const fs::path path = dir.path() / "skips.json";
    writeFile(path, c.content);

    testing::internal::CaptureStderr();
    rt::BoxStore store(dir.path());
    rt::Box& box = store.open("skips");
    const std::string said = testing::internal::GetCapturedStderr();
    const std::vector<std::string> diagnostics = lines(said);

    EXPECT_EQ(box.get(), c.skips);
    if (c.fault == nullptr) {
      EXPECT_EQ(box.found(), rt::Box::Found::Value);
      EXPECT_TRUE(diagnostics.empty());
      continue;
    }
    // A box that keeps its value counts as Value even though something was dropped; Bad is for a
    // file that gave no value at all.
    EXPECT_EQ(box.found(), c.skips ? rt::Box::Found::Value : rt::Box::Found::Bad);
    ASSERT_EQ(diagnostics.size(), 1u) << said;
    EXPECT_EQ(diagnostics[0].rfind("kestrand: ", 0), 0u) << diagnostics[0];
    EXPECT_NE(diagnostics[0].find(path.string()), std::string::npos) << diagnostics[0];
    EXPECT_NE(diagnostics[0].find(c.fault), std::string::npos) << diagnostics[0];
    // The forged key decodes to a newline and an escape character. Both must come out as visible
    // text, or file content could start a false diagnostic line or drive the terminal.
    EXPECT_EQ(diagnostics[0].find('\x1b'), std::string::npos) << "no raw escape reaches a terminal";

    // What was kept is saved back alone; a box read as unset takes the new value.
    const std::int64_t next = c.skips.value_or(5);
    // With {"other":1,"skips":3} the box holds 3, so the save must leave {"skips":3} alone; where
    // nothing was read, 5 is saved instead.
    box.set(next);
    EXPECT_TRUE(box.save());
    EXPECT_EQ(readFile(path), "{\"skips\":" + std::to_string(next) + "}\n");
  }
}

TEST_F(BoxStoreTest, ARecordKeepsItsOwnValidFieldsAndSaysWhatItDrops) {
  using Values = std::map<std::string, std::int64_t>;
  // A map compares by content, so a field that was dropped, and one that was wrongly kept, both
  // show as a difference.
  struct Case {
    const char* label;
    std::string content;
    Values kept;
    const char* said;  // in the one diagnostic; nullptr: none
  };
  const std::vector<Case> cases = {
      {"both", "{\"fullscreen\":1,\"mute\":0}\n", {{"fullscreen", 1}, {"mute", 0}}, nullptr},
      {"one", "{\"mute\":1}", {{"mute", 1}}, nullptr},
      {"a foreign key", "{\"mute\":1,\"volume\":3}", {{"mute", 1}}, "\"volume\" also"},
      {"one bad value", "{\"mute\":1,\"fullscreen\":\"yes\"}", {{"mute", 1}}, "string"},
      {"none of its keys", "{\"volume\":3}", {}, "none of the keys \"fullscreen\", \"mute\""},
      {"empty object", "{}", {}, "none of the keys"},
      {"not an object", "[1,0]", {}, "not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const TempDir dir;
    writeFile(dir.path() / "settings.json", c.content);
    testing::internal::CaptureStderr();
    rt::BoxStore store(dir.path());
    rt::Box& box = store.openRecord("settings", {"fullscreen", "mute"});
    const std::vector<std::string> said = lines(testing::internal::GetCapturedStderr());
    Values kept;
    for (const char* field : {"fullscreen", "mute"}) {
      // A field that was not read gives no value and stays out of the map, which keeps "absent"
      // apart from a stored 0.
      if (const auto value = box.get(field)) kept.emplace(field, *value);
    }
    EXPECT_EQ(kept, c.kept);
    if (c.said == nullptr) {
      EXPECT_TRUE(said.empty());
      continue;
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
  }

  const TempDir dir;
  rt::BoxStore store(dir.path());
  rt::Box& box = store.openRecord("settings", {"fullscreen", "mute"});
  // Only one field is set here, and the save must leave the other out instead of writing a default
  // for it. fullscreen is set later yet comes first in the file.
  box.set("mute", 1);
  EXPECT_TRUE(box.save());
  EXPECT_EQ(readFile(dir.path() / "settings.json"), "{\"mute\":1}\n");
  box.set("fullscreen", 0);
  EXPECT_TRUE(box.save());
  EXPECT_EQ(readFile(dir.path() / "settings.json"), "{\"fullscreen\":0,\"mute\":1}\n")
      << "fields are written in the record's order";
  testing::internal::CaptureStderr();
  // A record accepts only the fields it was opened with; setting another one is reported.
  box.set("volume", 3);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no field \"volume\""), std::string::npos);
}

// Things at the box's name that are not files one can read a few bytes from: each is read as
// unset at once (no hang, no unbounded read) and the next save puts a regular file there.
TEST_F(BoxStoreTest, ABoxThatIsNotARegularFileReadsAsUnsetAndIsReplacedByTheNextSave) {
  // plant puts the obstacle at the given path before the store is opened, and fault is the text
  // its single diagnostic must contain.
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> plant;
    const char* fault;
  };
  // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so a plain
  // open and read would not return. The self link uses a bare file name, which resolves in the
  // link's own folder and so leads back to itself.
  const std::vector<Case> cases = {
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a pipe"},
      {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "a device"},
      {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
       "not a regular file"},
      {"a folder (empty)", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const TempDir dir;
    const fs::path path = dir.path() / "skips.json";
    c.plant(path);

    testing::internal::CaptureStderr();
    rt::BoxStore store(dir.path());
    rt::Box& box = store.open("skips");
    const std::vector<std::string> diagnostics = lines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(box.get(), std::nullopt);
    EXPECT_EQ(box.found(), rt::Box::Found::Bad);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find(c.fault), std::string::npos) << diagnostics[0];

    // symlink_status does not follow links, so only the real folder is skipped here and the two
    // links go on to be replaced.
    if (fs::is_directory(fs::symlink_status(path))) continue;  // rename cannot replace a folder
    box.set(5);
    EXPECT_TRUE(box.save());
    // The entry itself must now be a regular file. Had the save written through the link, the link
    // would still be here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_EQ(readFile(path), "{\"skips\":5}\n");
  }
}

TEST_F(BoxStoreTest, ABoxThatCannotBeReadIsLeftAsItIsForTheWholeRun) {
  writeFile(file("skips.json"), "{\"skips\":49}\n");
  writeFile(file("skips.json.tmp"), "{\"skips\":9");
  testing::internal::CaptureStderr();
  rt::BoxStore store(dir_.path());
  // A pointer, because the box is opened inside the block below but used after it.
  rt::Box* box = nullptr;
  {
    // The shortage covers only the open. The later reads need descriptors again, and the refused
    // saves then show that the box remembers it was unreadable.
    const testing_support::OpenFilesExhausted busy;
    box = &store.open("skips");
  }
  EXPECT_EQ(box->found(), rt::Box::Found::Unreadable);
  EXPECT_EQ(box->get(), std::nullopt);
  box->set(5);
  EXPECT_FALSE(box->save());
  // A second try must be refused as well: the 49 on disk was never seen, and saving over it would
  // lose it.
  box->set(4);
  EXPECT_FALSE(box->save());
  const std::vector<std::string> diagnostics = lines(testing::internal::GetCapturedStderr());
  // The open gives two lines, one for the folder listing and one for the box file. The line at
  // index 2 is the first to come after it.
  ASSERT_EQ(diagnostics.size(), 4u);
  // The expected text is taken from the error code, so the test does not depend on the C library's
  // wording.
  const std::string busyMessage = std::error_code(EMFILE, std::generic_category()).message();
  EXPECT_NE(diagnostics[0].find("cannot list data folder"), std::string::npos) << diagnostics[0];
  EXPECT_NE(diagnostics[0].find(busyMessage), std::string::npos) << diagnostics[0];
  EXPECT_TRUE(fs::exists(file("skips.json.tmp"))) << "the leftover waits for a later start";
  EXPECT_NE(diagnostics[1].find(busyMessage), std::string::npos) << diagnostics[1];
  EXPECT_NE(diagnostics[1].find("left as it is"), std::string::npos) << diagnostics[1];
  EXPECT_NE(diagnostics[2].find("not saved"), std::string::npos) << diagnostics[2];
  EXPECT_EQ(readFile(file("skips.json")), "{\"skips\":49}\n");
  EXPECT_EQ(box->get(), 4) << "the game goes on with the value in memory";
}

TEST_F(BoxStoreTest, SaveFailsCleanlyWhenTheFolderCannotExist) {
  writeFile(file("plain-file"), "not a folder\n");
  // A path below a plain file can be neither created nor opened; the system answers ENOTDIR, which
  // the save's message must carry.
  const fs::path dir = file("plain-file") / "data";

  testing::internal::CaptureStderr();
  // The constructor reports the failure and still yields a usable store, so the game can run with
  // values in memory only.
  rt::BoxStore store(dir);
  const std::vector<std::string> created = lines(testing::internal::GetCapturedStderr());
  ASSERT_EQ(created.size(), 1u);
  EXPECT_NE(created[0].find(dir.string()), std::string::npos) << created[0];

  testing::internal::CaptureStderr();
  rt::Box& box = store.open("skips");  // nothing there to read: silent, like a first launch
  box.set(4);
  EXPECT_FALSE(box.save());
  const std::vector<std::string> saved = lines(testing::internal::GetCapturedStderr());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].rfind("kestrand: ", 0), 0u);
  EXPECT_NE(saved[0].find((dir / "skips.json").string()), std::string::npos) << saved[0];
  EXPECT_NE(saved[0].find(std::error_code(ENOTDIR, std::generic_category()).message()),
            std::string::npos)
      << saved[0];
  EXPECT_EQ(box.get(), 4);
}

TEST_F(BoxStoreTest, FailedRenameLeavesTheOldStateAndNoTemporaryFile) {
  // The folder is not empty, so no rename can put a file in its place and the save has to fail at
  // its last step.
  fs::create_directories(file("skips.json") / "in-the-way");  // a folder where the file goes
  rt::BoxStore store(dir_.path());
  rt::Box& box = store.open("skips");
  box.set(8);

  // Capture starts after the open, so the one line counted below belongs to the save alone.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(box.save());
  const std::vector<std::string> saved = lines(testing::internal::GetCapturedStderr());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_NE(saved[0].find(file("skips.json").string()), std::string::npos) << saved[0];
  EXPECT_NE(saved[0].find("renam"), std::string::npos) << saved[0];
  // The one remaining entry is the blocking folder itself, which proves that the failed save
  // removed its temporary file.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir_.path()), {}).size(), 1u)
      << "no temporary file stays behind";
  EXPECT_TRUE(fs::is_directory(file("skips.json") / "in-the-way"));
  EXPECT_EQ(box.get(), 8);
}

TEST_F(BoxStoreTest, OutOfRangeValuesAreRefusedAndTheOldValueStands) {
  rt::BoxStore store(dir_.path());
  rt::Box& box = store.open("skips");
  box.set(6);
  testing::internal::CaptureStderr();
  box.set(-1);
  // One above the largest allowed value, 2147483647. Together with -1 this tries both ends of the
  // range, and each refusal gives one line.
  box.set(std::int64_t{2147483648});
  EXPECT_EQ(lines(testing::internal::GetCapturedStderr()).size(), 2u);
  EXPECT_EQ(box.get(), 6);
}

TEST_F(BoxStoreTest, BoxNamesCannotReachOutsideTheFolder) {
  // The store works one level down, so a name that did escape would land in the test's own folder,
  // where it can be looked for.
  const fs::path inner = dir_.path() / "inner";
  rt::BoxStore store(inner);
  testing::internal::CaptureStderr();
  rt::Box& box = store.open("../escaped");
  box.set(1);
  EXPECT_FALSE(box.save());
  EXPECT_EQ(lines(testing::internal::GetCapturedStderr()).size(), 2u);
  EXPECT_FALSE(fs::exists(dir_.path() / "escaped.json"));
  // is_empty would throw if inner did not exist, so this also relies on the constructor having
  // created it.
  EXPECT_TRUE(fs::is_empty(inner));
}

TEST_F(BoxStoreTest, AFilePlantedAtTheNextTemporaryNameIsNeitherFollowedNorOverwritten) {
  const fs::path victim = file("precious.txt");
  writeFile(victim, "keep me\n");
  rt::BoxStore store(dir_.path());
  rt::Box& box = store.open("skips");
  // Planted after the open (which removes leftovers) at the name the first save would take.
  const std::string next = "skips.json." + std::to_string(::getpid()) + ".1.tmp";
  // A save that opened this name and followed the link would write its JSON over precious.txt.
  fs::create_symlink(victim, file(next));
  box.set(7);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(box.save());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(readFile(victim), "keep me\n");
  // The link is still there although the save succeeded, so the save neither reused the name nor
  // renamed the link into place.
  EXPECT_TRUE(fs::is_symlink(file(next))) << "someone else's file is left alone";
  EXPECT_EQ(readFile(file("skips.json")), "{\"skips\":7}\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file("skips.json"))));
}

// Two games on one folder: each save goes through a temporary file of its own, so neither can
// take the other's half-written file into place or rename it away.
TEST_F(BoxStoreTest, TwoProcessesSavingOneBoxNeverLoseASaveOrCorruptIt) {
  // Each writer counts from 1 to 400 on top of its own base, so the final value tells which of
  // them saved last.
  constexpr int kSaves = 400;
  std::vector<pid_t> writers;
  for (int w = 0; w < 2; ++w) {
    // Both children start from the same parent state and differ only in pid and in w.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Failures travel back as the exit status, which holds only 8 bits. Up to 400 are possible
      // and 256 would read as 0, so the count is capped at 255. Leaving through _exit keeps the
      // child out of the rest of the test and from flushing output buffers copied from the parent.
      int failed = 0;
      {
        // The block destroys the store before _exit, which runs no destructors.
        rt::BoxStore store(dir_.path());
        rt::Box& box = store.open("shared");
        for (int n = 1; n <= kSaves; ++n) {
          // The first writer saves 1 to 400, the second 1000001 to 1000400.
          box.set(w * 1000000 + n);
          if (!box.save()) ++failed;
        }
      }
      ::_exit(failed > 255 ? 255 : failed);
    }
    writers.push_back(child);
  }
  for (const pid_t child : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed in one writer";
  }
  rt::BoxStore fresh(dir_.path());
  const std::optional<std::int64_t> last = fresh.open("shared").get();
  ASSERT_TRUE(last.has_value());
  // Whichever writer finishes last does so with its 400th save, so only 400 or 1000400 can remain.
  // Any other number means that an older save replaced a newer one.
  EXPECT_TRUE(*last == kSaves || *last == 1000000 + kSaves) << *last;
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir_.path()), {}).size(), 1u);
}

// What the killed writer had got to, in memory shared across fork().
struct WriterProgress {
  // The parent waits for this flag before it starts the delay, so start-up time does not use up
  // the delay.
  std::atomic<bool> ready{false};       // the box is open and the saves begin
  std::atomic<std::int64_t> saving{0};  // value whose save is under way
  std::atomic<std::int64_t> saved{0};   // last value whose save returned
};
// An atomic that needs a lock could keep it in memory private to each process, or leave it held
// when the writer is killed. Neither would work across fork and SIGKILL.
static_assert(std::atomic<std::int64_t>::is_always_lock_free);

const std::vector<std::string> kRecordFields = {"first", "second"};

// A counter box, or a record whose second field is always one above its first, so a file
// mixing two saves shows.
rt::Box& openCrashBox(rt::BoxStore& store, bool record) {
  return record ? store.openRecord("crash", kRecordFields) : store.open("crash");
}

// For a record both fields change in memory before a single save. With value 7 the file must hold
// 7 and 8; 7 beside any other second value means a torn write.
void setCrashBox(rt::Box& box, bool record, std::int64_t value) {
  if (!record) return box.set(value);
  box.set("first", value);
  box.set("second", value + 1);
}

// Runs in the child until it is killed. Exceptions are swallowed so that none unwinds into the
// copied test runner; the child then exits with 1, which the parent tells apart from a death by
// signal.
[[noreturn]] void saveForever(const fs::path& dir, WriterProgress& progress, bool record) {
  try {
    rt::BoxStore store(dir);
    rt::Box& box = openCrashBox(store, record);
    // Going on from the value on disk makes the numbers rise across rounds, so an older save
    // cannot pass for a new one. A plain counter's only field bears the name of the box.
    std::int64_t value = box.get(record ? "first" : "crash").value_or(0);
    progress.ready.store(true);
    for (;;) {
      ++value;
      // Announced before the save and confirmed only after it returns. With this order, the file
      // at any moment holds either the saved value or the one being saved.
      progress.saving.store(value);
      setCrashBox(box, record, value);
      if (box.save()) progress.saved.store(value);
    }
  } catch (...) {
  }
  ::_exit(1);
}

// The parameter chooses the kind of box: false for the plain counter, true for the record with two
// fields.
class KilledMidSaveTest : public BoxStoreTest, public testing::WithParamInterface<bool> {};

TEST_P(KilledMidSaveTest, TheBoxHoldsTheOldOrTheNewValue) {
  const bool record = GetParam();
  // MAP_SHARED lets the parent see what the child stores. Ordinary memory is copied on write after
  // fork, so the parent would keep reading its own old values.
  void* shared = ::mmap(nullptr, sizeof(WriterProgress), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* progress = new (shared) WriterProgress;
  {
    // A first good save gives a writer killed before its own first save an old value, 1, to leave
    // behind.
    rt::BoxStore store(dir_.path());
    rt::Box& box = openCrashBox(store, record);
    setCrashBox(box, record, 1);
    ASSERT_TRUE(box.save());
  }

  // The delays differ from run to run; the trace prints the seed so that a failing sequence of
  // delays can be drawn again.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("delay seed " + std::to_string(seed));
  std::mt19937 delays(seed);
  std::uniform_int_distribution<int> delayMicros(0, 2000);
  std::int64_t onDisk = 1;
  int killedMidSave = 0;
  for (int round = 0; round < 300; ++round) {
    // Reset before the fork, or the flag left by the previous writer would start the delay too
    // early. Both values restart from what is on disk, since the last round may have ended with
    // saving one ahead of saved.
    progress->ready.store(false);
    progress->saving.store(onDisk);
    progress->saved.store(onDisk);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) saveForever(dir_.path(), *progress, record);
    // Time the kill from the first save, not from fork(), whose cost varies (sanitizers).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The five-second limit keeps a writer that never gets ready from blocking the test for ever.
    while (!progress->ready.load() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(delays)));
    // A writer that has already exited still accepts the signal until it is waited for, so an
    // early exit is caught by the WIFSIGNALED check and not here.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;

    testing::internal::CaptureStderr();
    // Opened only after the writer has been waited for, so its pid is gone and a temporary file it
    // left counts as a leftover. Clearing that away must be silent, as the empty diagnostics
    // confirm.
    rt::BoxStore fresh(dir_.path());
    rt::Box& read = openCrashBox(fresh, record);
    const std::optional<std::int64_t> value = read.get(record ? "first" : "crash");
    if (record && value) {
      // The first field is compared with the progress further down; this check ties the second one
      // to the same save.
      ASSERT_EQ(read.get("second"), *value + 1) << "round " << round << ": two saves mixed";
    }
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    const std::int64_t saving = progress->saving.load();
    const std::int64_t saved = progress->saved.load();
    ASSERT_EQ(diagnostics, "") << "round " << round;
    ASSERT_TRUE(value.has_value()) << "round " << round;
    // With saved 41 and saving 42, a kill before the new file is in place leaves 41. A kill after
    // that but before the child records the save leaves 42. Both are right, and 40 or a missing
    // value would be a lost save.
    ASSERT_TRUE(*value == saved || *value == saving)
        << "round " << round << ": read " << *value << ", saved " << saved << ", saving " << saving;
    // A difference shows that the kill came between the announcement and the confirmation, the
    // stretch this test is about.
    if (saving != saved) ++killedMidSave;
    onDisk = *value;
  }
  EXPECT_GT(onDisk, 1) << "the writer never completed a save";
  // If each kill had landed between saves, the rounds would have proved nothing, so at least one
  // must have hit a save.
  EXPECT_GT(killedMidSave, 0) << "no kill landed during a save";
  // Adds the figures to the test's report, where they show how many saves and interrupted saves a
  // run covered.
  RecordProperty("saves", static_cast<int>(onDisk));
  RecordProperty("killed_mid_save", killedMidSave);
  ::munmap(shared, sizeof(WriterProgress));
}

INSTANTIATE_TEST_SUITE_P(CounterAndRecord, KilledMidSaveTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           // Gives the two runs readable endings, Counter and Record, in place of
                           // the default numbering.
                           return info.param ? "Record" : "Counter";
                         });

}  // namespace
