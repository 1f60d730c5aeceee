// One line of an automation script, parsed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/drive/target.h"
#include "runtime/window_change.h"

namespace rt::drive {

struct Command {
  enum class Verb {
    Tap,
    Down,
    Up,
    Wait,
    ExpectScreen,
    ExpectText,
    ExpectNoText,
    Goto,
    Screenshot,
    Dump,
    Key,
    Window,
    Pad,
    Quit
  };
  Verb verb = Verb::Quit;
  std::string
      argument;   // NAME, FILE, KEY, a pad's ACTION, or TEXT with "\n" turned into line breaks
  double ms = 0;  // Wait
  Target target;  // Tap, Down, Up
  WindowChange change{};  // Window
};

// Nothing for a blank or comment line. Throws DriveError for a bad one.
std::optional<Command> parseLine(std::string_view line);

// "\n" (backslash, n) stands for a line break; nothing else is an escape.
std::string unescapeText(std::string_view text);
// The other way round, for messages.
std::string escapeText(std::string_view text);

// A whole, finite number with nothing around it; nullopt otherwise.
std::optional<double> parseNumber(std::string_view text);

}  // namespace rt::drive
