// The game's font names; the platform maps each to an installed face.
#pragma once

namespace kestrand::fonts {
inline constexpr const char* kMarkerFelt = "marker felt";
inline constexpr const char* kChalkduster = "chalkduster";
inline constexpr const char* kArial = "arial";
}  // namespace kestrand::fonts
