#include "app/command_line.h"

#include <gtest/gtest.h>

namespace kestrand {
namespace {

TEST(CommandLineTest, EveryOptionIsTaken) {
  std::string error;
  auto line = parseCommandLine(
      {"--data-dir", "/d", "--assets", "/a", "--bank", "b.json", "--window", "540x960",
       "--headless", "--seed", "42", "--platform", "Android", "--time-scale", "0", "--drive", "-"},
      error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->dataDir, "/d");
  EXPECT_EQ(line->assetsDir, "/a");
  EXPECT_EQ(line->bankFile, "b.json");
  EXPECT_EQ(line->window, (std::pair<int, int>{540, 960}));
  EXPECT_TRUE(line->headless);
  EXPECT_EQ(line->seed, 42u);
  EXPECT_EQ(line->platform, "Android");
  EXPECT_EQ(line->timeScale, 0);
  EXPECT_EQ(line->driveFile, "-");
}

TEST(CommandLineTest, DefaultsWithNoArguments) {
  std::string error;
  auto line = parseCommandLine({}, error);
  ASSERT_TRUE(line);
  EXPECT_FALSE(line->headless);
  EXPECT_EQ(line->timeScale, 1);
  EXPECT_FALSE(line->window);
  EXPECT_FALSE(line->driveFile);
}

TEST(CommandLineTest, FaultsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--window", "1080"}, "bad value for --window: \"1080\""},
      {{"--window", "0x100"}, "bad value for --window: \"0x100\""},
      {{"--window", "100x100x"}, "bad value for --window: \"100x100x\""},
      {{"--seed", "-3"}, "bad value for --seed: \"-3\""},
      {{"--time-scale", "fast"}, "bad value for --time-scale: \"fast\""},
      {{"--time-scale", "-1"}, "bad value for --time-scale: \"-1\""},
      {{"--drive"}, "--drive needs a value"},
      {{"--fullscreen"}, "unknown option \"--fullscreen\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseCommandLine(c.args, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace kestrand
