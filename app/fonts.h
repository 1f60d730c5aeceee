// The game's font names, and the installed face (a fontconfig pattern) each one is drawn with.
#pragma once

#include <array>
#include <utility>

namespace kestrand::fonts {

inline constexpr const char* kMarkerFelt = "marker felt";
inline constexpr const char* kChalkduster = "chalkduster";
inline constexpr const char* kArial = "arial";

// A marker hand, a chalk hand and a plain sans, all free faces packaged by Debian.
inline constexpr std::array<std::pair<const char*, const char*>, 3> kFaces = {{
    {kMarkerFelt, "Comic Neue:bold"},
    {kChalkduster, "Humor Sans"},
    {kArial, "Liberation Sans"},
}};

}  // namespace kestrand::fonts
