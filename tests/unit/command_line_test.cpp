/*
 * Checks parseCommandLine, which turns a list of arguments into an optional record of settings,
 * and the help text that describes the options. On success the record holds what was given, with
 * defaults for the rest; on a fault the optional is empty and the error string names the option or
 * value at fault. The tests go from accepted forms, through help and defaults, to the exact
 * wording of each refusal.
 */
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
  // Zero is a legal time scale, while a negative one is refused further down.
  EXPECT_EQ(line->timeScale, 0);
  EXPECT_EQ(line->driveFile, "-");
}

TEST(CommandLineTest, AValueMayFollowAnEqualsSign) {
  std::string error;
  auto line =
      parseCommandLine({"--window=540x960", "--data-dir=/d=e", "--seed", "7", "--time-scale=0.5",
                        "--drive=-", "--mute", "--reduce-motion", "--speak"},
                       error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->window, (std::pair<int, int>{540, 960}));
  EXPECT_EQ(line->dataDir, "/d=e");  // only the first "=" separates
  EXPECT_EQ(line->seed, 7u);
  EXPECT_EQ(line->timeScale, 0.5);
  EXPECT_EQ(line->driveFile, "-");
  EXPECT_TRUE(line->mute);
  EXPECT_TRUE(line->reduceMotion);
  EXPECT_TRUE(line->speak);
  EXPECT_FALSE(line->help);
  EXPECT_FALSE(line->version);
}

TEST(CommandLineTest, HelpNamesEveryOptionOnALineOfItsOwn) {
  const std::string text = help();
  for (const char* option :
       {"--data-dir DIR", "--assets DIR", "--bank FILE", "--window WxH", "--headless",
        "--renderer NAME", "--mute", "--reduce-motion", "--speak", "--fullscreen", "--windowed",
        "--seed N", "--platform NAME", "--drive FILE", "--time-scale X", "--check-bank FILE",
        "--version", "--help"}) {
    // The line break and two spaces in front tie the match to the start of a help line, so an
    // option mentioned inside another's explanation does not count.
    const auto at = text.find(std::string("\n  ") + option + " ");
    ASSERT_NE(at, std::string::npos) << option;
    const auto end = text.find('\n', at + 1);
    // The distance covers the line break, the two-space indent, the option and what follows. More
    // than 20 beyond the option's length therefore leaves at least 18 characters for padding and
    // explanation.
    EXPECT_GT(end - at, std::string(option).size() + 20) << option << " has no explanation";
  }
  std::string error;
  EXPECT_TRUE(parseCommandLine({"--help"}, error)->help);
  EXPECT_TRUE(parseCommandLine({"-h"}, error)->help);
  EXPECT_TRUE(parseCommandLine({"--version"}, error)->version);
}

TEST(CommandLineTest, FullScreenOrWindowedIsTheLastOneGiven) {
  struct Case {
    std::vector<std::string> args;
    // Empty when neither flag was given, which a caller can tell apart from an explicit choice of
    // windowed.
    std::optional<bool> fullscreen;
  };
  for (const Case& c :
       {Case{{}, std::nullopt}, Case{{"--fullscreen"}, true}, Case{{"--windowed"}, false},
        Case{{"--fullscreen", "--windowed"}, false}, Case{{"--windowed", "--fullscreen"}, true}}) {
    std::string error;
    const auto line = parseCommandLine(c.args, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->fullscreen, c.fullscreen) << c.args.size();
  }
}

TEST(CommandLineTest, DefaultsWithNoArguments) {
  std::string error;
  auto line = parseCommandLine({}, error);
  ASSERT_TRUE(line);
  EXPECT_FALSE(line->headless);
  EXPECT_EQ(line->timeScale, 1);
  // Left empty rather than filled with a default, so that not given stays distinct from any real
  // value.
  EXPECT_FALSE(line->window);
  EXPECT_FALSE(line->driveFile);
  EXPECT_EQ(line->renderer, "auto");
}

TEST(CommandLineTest, FaultsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A value is checked whole: "100x100x" fails for its tail and "0x100" for its zero width. The
  // argument after --seed is taken as its value even though "-3" starts with a dash. "--window="
  // has an empty value, which is bad, whereas a final --drive has none at all, which is a
  // different error.
  const Case cases[] = {
      {{"--window", "1080"}, "bad value for --window: \"1080\""},
      {{"--window", "0x100"}, "bad value for --window: \"0x100\""},
      {{"--window", "100x100x"}, "bad value for --window: \"100x100x\""},
      {{"--seed", "-3"}, "bad value for --seed: \"-3\""},
      {{"--time-scale", "fast"}, "bad value for --time-scale: \"fast\""},
      {{"--time-scale", "-1"}, "bad value for --time-scale: \"-1\""},
      {{"--drive"}, "--drive needs a value"},
      {{"--full-screen"}, "unknown option \"--full-screen\""},
      {{"--fullscreen=1"}, "--fullscreen takes no value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--window="}, "bad value for --window: \"\""},
      {{"--seed=x"}, "bad value for --seed: \"x\""},
      {{"--renderer", "vulkan"}, "bad value for --renderer: \"vulkan\""},
      {{"--renderer=OpenGL"}, "bad value for --renderer: \"OpenGL\""},
      {{"-x"}, "unknown option \"-x\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseCommandLine(c.args, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace kestrand
