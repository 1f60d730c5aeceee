#include "runtime/drive/command.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/drive/drive_error.h"

namespace rt::drive {
namespace {

using Verb = Command::Verb;

struct VerbName {
  std::string_view word;
  Verb verb;
  bool takesArgument;
};

constexpr std::array kVerbs{
    VerbName{"tap", Verb::Tap, true},
    VerbName{"down", Verb::Down, true},
    VerbName{"up", Verb::Up, true},
    VerbName{"wait", Verb::Wait, true},
    VerbName{"expect-screen", Verb::ExpectScreen, true},
    VerbName{"expect-text", Verb::ExpectText, true},
    VerbName{"expect-no-text", Verb::ExpectNoText, true},
    VerbName{"goto", Verb::Goto, true},
    VerbName{"screenshot", Verb::Screenshot, true},
    VerbName{"dump", Verb::Dump, true},
    VerbName{"key", Verb::Key, true},
    VerbName{"window", Verb::Window, true},
    VerbName{"pad", Verb::Pad, true},
    VerbName{"quit", Verb::Quit, false},
};

bool isBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

// NOTE: strtod, not std::from_chars: the browser build's C++ library has no floating-point
// from_chars. Only what from_chars takes gets this far: no sign but '-', no blanks, no hex.
std::optional<double> parseNumber(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos ||
      text.front() == '+') {
    return std::nullopt;
  }
  const std::string copy(text);
  char* stop = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &stop);
  if (errno == ERANGE || stop != copy.c_str() + copy.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string unescapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string escapeText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<Command> parseLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a script saved with CRLF
  if (isBlank(line) || line.front() == '#') return std::nullopt;

  // NOTE: the argument is everything after the first space, verbatim: texts keep their inner
  // and trailing spaces, so "expect-text a  b" looks for "a  b".
  const std::size_t space = line.find(' ');
  const std::string_view word = line.substr(0, space);
  const std::string_view argument =
      space == std::string_view::npos ? std::string_view() : line.substr(space + 1);

  const VerbName* known = nullptr;
  for (const VerbName& v : kVerbs) {
    if (v.word == word) known = &v;
  }
  if (known == nullptr) throw DriveError("unknown command \"" + std::string(word) + "\"");
  if (!known->takesArgument) {
    if (space != std::string_view::npos) throw DriveError(std::string(word) + " takes no argument");
    return Command{known->verb, {}, 0, {}, {}};
  }
  if (argument.empty()) throw DriveError(std::string(word) + ": missing argument");

  Command command{known->verb, {}, 0, {}, {}};
  switch (known->verb) {
    case Verb::Tap:
    case Verb::Down:
    case Verb::Up:
      command.target = parseTarget(argument);
      break;
    case Verb::Wait: {
      // An hour of game time is more than any script needs, and a typo of a few more digits
      // would otherwise keep the run going for days.
      constexpr double kLongestWaitMs = 3'600'000;
      const auto ms = parseNumber(argument);
      if (!ms || *ms < 0 || *ms > kLongestWaitMs) {
        throw DriveError("wait: \"" + std::string(argument) +
                         "\" is not a number of milliseconds from 0 to 3600000");
      }
      command.ms = *ms;
      break;
    }
    case Verb::ExpectText:
    case Verb::ExpectNoText:
      command.argument = unescapeText(argument);
      break;
    case Verb::Window: {
      const auto change = windowChangeFromName(argument);
      if (!change) {
        throw DriveError("window: \"" + std::string(argument) +
                         "\" is not one of minimise, restore, hide, show, background, "
                         "foreground");
      }
      command.change = *change;
      break;
    }
    default:
      command.argument = std::string(argument);
      break;
  }
  return command;
}

}  // namespace rt::drive
