// The installed face (a fontconfig pattern) each of the game's font names is drawn with.
#pragma once

#include <array>
#include <utility>

#include "screens/font_names.h"

namespace kestrand::fonts {

// A marker hand, a chalk hand and a plain sans, all free faces packaged by Debian.
inline constexpr std::array<std::pair<const char*, const char*>, 3> kFaces = {{
    {kMarkerFelt, "Comic Neue:bold"},
    {kChalkduster, "Humor Sans"},
    {kArial, "Liberation Sans"},
}};

// For a text its face cannot show, the first of these that can, in order: hand-lettered Latin
// beyond ASCII for the chalk hand, then faces with Cyrillic and Greek.
inline constexpr std::array<std::pair<const char*, const char*>, 4> kFallbacks = {{
    {kChalkduster, "Comic Neue:bold"},
    {kChalkduster, "DejaVu Sans Condensed:bold"},
    {kMarkerFelt, "DejaVu Sans Condensed:bold"},
    {kArial, "DejaVu Sans"},
}};

}  // namespace kestrand::fonts
