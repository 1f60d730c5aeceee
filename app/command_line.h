// The game's command line: folders, window, automation and checks.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrand {

struct CommandLine {
  std::optional<std::string> dataDir;
  std::optional<std::string> assetsDir;
  std::optional<std::string> bankFile;
  std::optional<std::pair<int, int>> window;
  bool headless = false;
  std::string renderer = "auto";  // auto, software, opengl or opengles2
  std::optional<unsigned long long> seed;
  std::optional<std::string> platform;
  std::optional<std::string> language;  // a language code, over the locale's
  double timeScale = 1;
  std::optional<std::string> driveFile;  // "-" is standard input
  std::optional<std::string> checkBankFile;
  bool mute = false;
  std::optional<bool> fullscreen;  // --fullscreen or --windowed, the last given; unset: as kept
  bool reduceMotion = false;       // fades and the slide at once
  bool speak = false;              // through the desktop's speech service
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program's name; on a fault returns nullopt and says why. A
// value comes as the next argument or after "=" ("--window=540x960").
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

// The short usage, for stderr after a fault.
std::string usage();
// Every option with a line on what it does, for --help.
std::string help();

}  // namespace kestrand
