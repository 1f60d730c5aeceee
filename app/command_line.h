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
  std::optional<unsigned long long> seed;
  std::optional<std::string> platform;
  double timeScale = 1;
  std::optional<std::string> driveFile;  // "-" is standard input
  std::optional<std::string> checkBankFile;
  bool help = false;
};

// Parses the arguments after the program's name; on a fault returns nullopt and says why.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

const char* usage();

}  // namespace kestrand
