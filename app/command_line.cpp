#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace kestrand {

namespace {

bool parseWindow(const std::string& text, std::pair<int, int>& size) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto w = std::from_chars(begin, begin + x, size.first);
  auto h = std::from_chars(begin + x + 1, end, size.second);
  return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == end &&
         size.first > 0 && size.second > 0 && size.first <= 16384 && size.second <= 16384;
}

bool parseSeed(const std::string& text, unsigned long long& seed) {
  auto result = std::from_chars(text.data(), text.data() + text.size(), seed);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseScale(const std::string& text, double& scale) {
  try {
    std::size_t used = 0;
    scale = std::stod(text, &used);
    return used == text.size() && std::isfinite(scale) && scale >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

const char* usage() {
  return "usage: kestrand [--data-dir DIR] [--assets DIR] [--bank FILE] [--window WxH]\n"
         "                [--headless] [--seed N] [--platform NAME] [--time-scale X]\n"
         "                [--drive FILE|-] [--check-bank FILE]";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine line;
  using Taker = std::function<bool(const std::string&)>;
  const std::map<std::string, Taker> withValue = {
      {"--data-dir", [&](const std::string& v) { return line.dataDir = v, true; }},
      {"--assets", [&](const std::string& v) { return line.assetsDir = v, true; }},
      {"--bank", [&](const std::string& v) { return line.bankFile = v, true; }},
      {"--platform", [&](const std::string& v) { return line.platform = v, true; }},
      {"--drive", [&](const std::string& v) { return line.driveFile = v, true; }},
      {"--check-bank", [&](const std::string& v) { return line.checkBankFile = v, true; }},
      {"--window",
       [&](const std::string& v) {
         std::pair<int, int> size;
         if (!parseWindow(v, size)) return false;
         line.window = size;
         return true;
       }},
      {"--seed",
       [&](const std::string& v) {
         unsigned long long seed = 0;
         if (!parseSeed(v, seed)) return false;
         line.seed = seed;
         return true;
       }},
      {"--time-scale", [&](const std::string& v) { return parseScale(v, line.timeScale); }},
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (auto taker = withValue.find(arg); taker != withValue.end()) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      const std::string& value = args[++i];
      if (!taker->second(value)) {
        error = "bad value for " + arg + ": \"" + value + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown option \"" + arg + "\"";
      return std::nullopt;
    }
  }
  return line;
}

}  // namespace kestrand
