/*
 * Turns the program's arguments into a CommandLine and builds the usage and help texts, all from
 * one table of options. parseCommandLine splits an argument into name and value, finds the name's
 * row and hands the value to that row's take function, which stores it or refuses it. The first
 * fault ends the parse, so a partly filled line never reaches the caller. A new row is parsed and
 * shown in both texts without further code.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace kestrand {

namespace {

bool parseWindow(const std::string& text, std::pair<int, int>& size) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars stops at the first character that does not fit the number, hence the pointer checks
  // below: "540x960px" reads 960 but ends short of the text's end and is refused. A refused text
  // may still have changed size.
  auto w = std::from_chars(begin, begin + x, size.first);
  auto h = std::from_chars(begin + x + 1, end, size.second);
  return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == end &&
         size.first > 0 && size.second > 0 && size.first <= 16384 && size.second <= 16384;
}

// The whole text must be one number: an empty text, a minus sign, trailing characters or a value
// too large for the type all fail.
bool parseSeed(const std::string& text, unsigned long long& seed) {
  auto result = std::from_chars(text.data(), text.data() + text.size(), seed);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseScale(const std::string& text, double& scale) {
  try {
    std::size_t used = 0;
    scale = std::stod(text, &used);
    // stod throws when there is no number or it is out of range, but accepts "inf" and "nan" and
    // stops quietly at trailing text: "2x" gives 2 with used at 1, short of the size 2.
    return used == text.size() && std::isfinite(scale) && scale >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

// One option: its name, what its value is called (empty: it takes none), what it does, and how
// it is taken into the line (false: a bad value).
struct Option {
  std::string_view name;
  std::string_view value;
  std::string_view meaning;
  std::function<bool(CommandLine&, const std::string&)> take;
};

const std::vector<Option>& options() {
  // Built on the first call and kept until the program ends, so pointers to its rows stay valid.
  // Each take must return true on success: --mute can return its assignment, but --windowed
  // assigns false and needs the comma form, or it would be reported as a bad value.
  static const std::vector<Option> kOptions = {
      {"--data-dir", "DIR", "folder of the counter files (default: the per-user folder)",
       [](CommandLine& l, const std::string& v) { return l.dataDir = v, true; }},
      {"--assets", "DIR", "folder of images and sounds (default: beside the program, installed)",
       [](CommandLine& l, const std::string& v) { return l.assetsDir = v, true; }},
      {"--bank", "FILE", "question bank to ask instead of the built-in one",
       [](CommandLine& l, const std::string& v) { return l.bankFile = v, true; }},
      {"--window", "WxH", "window size in pixels (default: a 9:16 window that fits the screen)",
       [](CommandLine& l, const std::string& v) {
         // Parsed into a local, so the line's window is set only by a size that passed.
         std::pair<int, int> size;
         if (!parseWindow(v, size)) return false;
         l.window = size;
         return true;
       }},
      {"--headless", "", "no window, and no sound unless SDL_AUDIODRIVER is set",
       [](CommandLine& l, const std::string&) { return l.headless = true; }},
      {"--renderer", "NAME", "auto (a GPU, else software), software, opengl or opengles2",
       [](CommandLine& l, const std::string& v) {
         const bool known = v == "auto" || v == "software" || v == "opengl" || v == "opengles2";
         if (known) l.renderer = v;
         return known;
       }},
      {"--mute", "", "start with all sound off, this run only (M turns it on again)",
       [](CommandLine& l, const std::string&) { return l.mute = true; }},
      {"--fullscreen", "", "start full screen, this run only (default: as last left)",
       [](CommandLine& l, const std::string&) { return l.fullscreen = true, true; }},
      {"--windowed", "", "start in a window, this run only (default: as last left)",
       [](CommandLine& l, const std::string&) { return l.fullscreen = false, true; }},
      {"--reduce-motion", "", "fades and slides take effect at once (nothing else changes)",
       [](CommandLine& l, const std::string&) { return l.reduceMotion = true; }},
      {"--speak", "", "read questions, answers and scores aloud (speech-dispatcher)",
       [](CommandLine& l, const std::string&) { return l.speak = true; }},
      {"--seed", "N", "seed the random cheers and quips",
       [](CommandLine& l, const std::string& v) {
         unsigned long long seed = 0;
         if (!parseSeed(v, seed)) return false;
         l.seed = seed;
         return true;
       }},
      {"--platform", "NAME", "report NAME as the platform (e.g. Android)",
       [](CommandLine& l, const std::string& v) { return l.platform = v, true; }},
      {"--lang", "CODE", "play in the language CODE (default: the locale's; else English)",
       [](CommandLine& l, const std::string& v) { return l.language = v, true; }},
      {"--drive", "FILE", "run an automation script (- for standard input), then quit",
       [](CommandLine& l, const std::string& v) { return l.driveFile = v, true; }},
      {"--time-scale", "X", "with --drive: game time per real time (0: as fast as it can)",
       [](CommandLine& l, const std::string& v) { return parseScale(v, l.timeScale); }},
      {"--check-bank", "FILE", "check a question bank, each fault on stderr; exit 1 on any",
       [](CommandLine& l, const std::string& v) { return l.checkBankFile = v, true; }},
      {"--version", "", "print the version and exit",
       [](CommandLine& l, const std::string&) { return l.version = true; }},
      {"--help", "", "print this help and exit",
       [](CommandLine& l, const std::string&) { return l.help = true; }},
  };
  return kOptions;
}

const Option* find(std::string_view name) {
  // The short form is swapped for the full name before the search, so it needs no row of its own.
  if (name == "-h") name = "--help";
  for (const Option& option : options()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string spelled(const Option& option) {
  std::string text(option.name);
  if (!option.value.empty()) text += " " + std::string(option.value);
  return text;
}

}  // namespace

std::string usage() {
  std::string text = "usage: kestrand";
  std::size_t column = text.size();
  for (const Option& option : options()) {
    const std::string item = " [" + spelled(option) + "]";
    // An item that would pass column 96 starts a new line, indented by 15 spaces, the length of
    // "usage: kestrand", so the brackets line up.
    if (column + item.size() > 96) {
      text += "\n               ";
      column = 15;
    }
    text += item;
    column += item.size();
  }
  return text;
}

std::string help() {
  std::string text =
      "usage: kestrand [OPTION]...\n"
      "Kestrand Trivia: fifty questions about the artist Kestrand.\n"
      "A value comes after a space or an equals sign (--window=540x960).\n\n";
  for (const Option& option : options()) {
    std::string item = "  " + spelled(option);
    // Meanings start at column 22, or two spaces after an item too long for that. "  --seed N" has
    // 10 characters and gets 12 spaces.
    item.resize(std::max<std::size_t>(item.size() + 2, 22), ' ');
    text += item + std::string(option.meaning) + "\n";
  }
  text +=
      "\nKeys: 1-4 answer, S R H the lifelines, Enter or Space the main button, Tab and the\n"
      "arrows move the focus, Escape closes the prompt (quits on the title), M mutes, F11 or\n"
      "Alt+Enter full screen, Ctrl+Q quits. Full screen and M are kept for the next start.\n"
      "A game controller: the D-pad or left stick move the focus, A or Start press, B is\n"
      "Escape, X Y and the right shoulder are skip, remove and hint.";
  return text;
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only arguments beginning with two dashes are split, so "-h=1" is looked up whole and is
    // unknown. With no equals sign this is npos, and substr takes the whole argument as the name.
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const Option* option = find(name);
    if (option == nullptr) {
      error = "unknown option \"" + name + "\"";
      return std::nullopt;
    }
    std::string value;
    if (option->value.empty()) {
      if (equals != std::string::npos) {
        error = name + " takes no value";
        return std::nullopt;
      }
    } else if (equals != std::string::npos) {
      // The split is at the first equals sign, so "--bank=a=b.json" names the file "a=b.json".
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Advancing i keeps the loop from reading the value as an option. Whatever it begins with is
      // accepted here, which lets "--drive -" through.
      value = args[++i];
    } else {
      error = name + " needs a value";
      return std::nullopt;
    }
    // Options apply in the order given, so the last of a repeated option holds, and --windowed
    // after --fullscreen leaves fullscreen false.
    if (!option->take(line, value)) {
      error = "bad value for ";
      error += name;
      error += ": \"" + value + "\"";
      return std::nullopt;
    }
  }
  return line;
}

}  // namespace kestrand
