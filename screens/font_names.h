// The game's font names, as its texts ask for them; start-up maps each one to an installed face.
#pragma once

namespace kestrand::fonts {

inline constexpr const char* kMarkerFelt = "marker felt";
inline constexpr const char* kChalkduster = "chalkduster";
inline constexpr const char* kArial = "arial";

}  // namespace kestrand::fonts
