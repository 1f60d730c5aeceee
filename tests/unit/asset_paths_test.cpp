/*
 * Checks how asset names turn into file paths: the @2x name built from a plain one, the choice
 * between the two files, and the refusal of names that hold a path. The fixture builds a small
 * assets folder inside a temporary folder, with one file just outside it as bait. Tests open an
 * AssetPaths on that folder and compare paths, while captured stderr shows what was reported.
 * Files must be changed after the first question about them for the remembered answers to show.
 */
#include "runtime/asset_paths.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

TEST(HighResNameTest, InsertsTheSuffixBeforeTheExtension) {
  struct Case {
    std::string_view file, expected;
  };
  // Only a dot in the last path part starts an extension: "a.d/b" gets its suffix at the very end,
  // while "env1.final.jpg" is split at its last dot.
  const Case cases[] = {
      {"b.png", "b@2x.png"},
      {"a/b.png", "a/b@2x.png"},
      {"b", "b@2x"},
      {"a.d/b", "a.d/b@2x"},
      {"env1.final.jpg", "env1.final@2x.jpg"},
      {".hidden", ".hidden@2x"},
      {"a\\b.jpg", "a\\b@2x.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::highResName(c.file), c.expected) << c.file;
}

class AssetPathsTest : public testing::Test {
 protected:
  AssetPathsTest() {
    fs::create_directory(dir());
    for (const char* name : {"title.png", "title@2x.png", "start.png", "click.mp3"}) touch(name);
    // A folder with an image's name, so that a bare check for existence would wrongly pass.
    fs::create_directory(dir() / "folder.png");
    std::ofstream(root_ / "secret.png") << "outside";
  }
  fs::path dir() const { return root_ / "assets"; }
  void touch(const std::string& name) const { std::ofstream(dir() / name) << "x"; }

  testing_support::TempDir temp_{"kestrand-assets"};
  // Must stay declared after temp_, because members are initialised in order of declaration and
  // this one reads temp_.path().
  const fs::path root_ = temp_.path();
};

TEST_F(AssetPathsTest, ResolvesTheHighResFileOnlyWhenWantedAndPresent) {
  const rt::AssetPaths assets(dir());
  EXPECT_EQ(assets.dir(), dir());
  testing::internal::CaptureStderr();
  EXPECT_EQ(assets.resolve("title.png", true), dir() / "title@2x.png");
  EXPECT_EQ(assets.resolve("title.png", false), dir() / "title.png");
  EXPECT_EQ(assets.resolve("start.png", true), dir() / "start.png");  // no @2x: not missing
  EXPECT_EQ(assets.resolve("gone.png", true), dir() / "gone.png");    // missing: still named
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(AssetPathsTest, ExistsMeansARegularFileAndIsRememberedOnce) {
  const rt::AssetPaths assets(dir());
  EXPECT_TRUE(assets.exists("click.mp3"));
  EXPECT_FALSE(assets.exists("cheers.mp3"));
  EXPECT_FALSE(assets.exists("folder.png"));

  // The answers were kept: later changes on disk are not looked at again.
  fs::remove(dir() / "click.mp3");
  touch("cheers.mp3");
  EXPECT_TRUE(assets.exists("click.mp3"));
  EXPECT_FALSE(assets.exists("cheers.mp3"));
  // A new object has no kept answers, so it looks at the disk and finds the file added above.
  EXPECT_TRUE(rt::AssetPaths(dir()).exists("cheers.mp3"));
}

TEST_F(AssetPathsTest, NamesThatCouldLeaveTheFolderAreMissingAndReportedOnce) {
  const rt::AssetPaths assets(dir());
  for (const char* name : {"../secret.png", "..", "sub/title.png", "sub\\title.png", "", "."}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(assets.exists(name));
    EXPECT_EQ(assets.resolve(name, true), fs::path());
    EXPECT_FALSE(assets.exists(name));
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    // Three calls were made with this name, yet one line in all may appear.
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 1) << diagnostics;
    EXPECT_EQ(diagnostics.rfind("kestrand: ", 0), 0u) << diagnostics;
  }
}

}  // namespace
