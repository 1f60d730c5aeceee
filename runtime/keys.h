// Keys as the game sees them, whatever the platform: a press named as SDL names its keys.
#pragma once

#include <string_view>

namespace rt {

enum class Key { Other, Character, Enter, Space, Tab, Left, Right, Up, Down, Escape, Back, F11 };

struct KeyPress {
  Key key = Key::Other;
  char character = 0;  // Key::Character: a digit or a lower-case letter
  bool shift = false, ctrl = false, alt = false;

  bool is(char c) const { return key == Key::Character && character == c && !ctrl && !alt; }
};

// A key's name with the modifiers held: "Ctrl+Shift+Tab" is Tab with Ctrl and Shift; a lone
// "+" is the plus key.
struct KeyChord {
  std::string_view name;
  bool shift = false, ctrl = false, alt = false;
};
KeyChord splitChord(std::string_view text);

// From a key's name ("Q", "Keypad 3", "Return", "AC Back"): letters and digits, the keypad's
// digits included, as characters; the keypad's Enter as Enter. Anything else is Key::Other.
KeyPress keyFromName(std::string_view name);

}  // namespace rt
