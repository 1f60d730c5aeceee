/*
 * Turns key names into key values in two separate steps: splitChord peels the held modifiers off
 * the front, and keyFromName looks up the bare name that is left. keyFromName leaves the modifier
 * flags of its result false.
 */
#include "runtime/keys.h"

#include <array>
#include <cctype>
#include <utility>

namespace rt {

KeyChord splitChord(std::string_view text) {
  KeyChord chord;
  for (;;) {
    const std::size_t plus = text.find('+');
    // A plus at the start or end is the key itself, so "Ctrl++" gives Ctrl and the name "+".
    if (plus == std::string_view::npos || plus == 0 || plus + 1 == text.size()) break;
    const std::string_view modifier = text.substr(0, plus);
    if (modifier == "Ctrl") {
      chord.ctrl = true;
    } else if (modifier == "Alt") {
      chord.alt = true;
    } else if (modifier == "Shift") {
      chord.shift = true;
    } else {
      // An unknown prefix ends the split and stays in the name: "Ctrl+Meta+A" leaves "Meta+A".
      break;
    }
    text.remove_prefix(plus + 1);
  }
  // The name still points into the caller's text, which must outlive the chord.
  chord.name = text;
  return chord;
}

KeyPress keyFromName(std::string_view name) {
  KeyPress press;
  constexpr std::string_view kKeypad = "Keypad ";
  if (name.substr(0, kKeypad.size()) == kKeypad) {
    const std::string_view rest = name.substr(kKeypad.size());
    if (rest == "Enter") {
      press.key = Key::Enter;
    } else if (rest.size() == 1 && std::isdigit(static_cast<unsigned char>(rest[0]))) {
      press.key = Key::Character;
      press.character = rest[0];
    }
    return press;
  }
  // The cast matters because isalnum is undefined for the negative values a plain char may hold.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    press.key = Key::Character;
    press.character = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return press;
  }
  static constexpr std::array<std::pair<std::string_view, Key>, 11> kNamed{{
      {"Return", Key::Enter},
      {"Space", Key::Space},
      {"Tab", Key::Tab},
      {"Left", Key::Left},
      {"Right", Key::Right},
      {"Up", Key::Up},
      {"Down", Key::Down},
      {"Escape", Key::Escape},
      {"AC Back", Key::Back},
      {"F11", Key::F11},
      {"Enter", Key::Enter},
  }};
  for (const auto& [word, key] : kNamed) {
    if (word == name) press.key = key;
  }
  return press;
}

}  // namespace rt
