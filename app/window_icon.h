// The window's icon: the menu entry's 128-pixel PNG, built into the program so every window
// shows it, wherever the program runs from.
#pragma once

#include <string_view>

namespace kestrand {
std::string_view windowIconPng();
}
