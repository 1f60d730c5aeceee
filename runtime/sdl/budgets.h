// Every memory budget of the drawing, in one place, each with the reason for its size. The rule
// behind them: keep what is drawn (not the full-size original of fitted art once its copy
// exists), the current and the coming screen's pictures, and texts trimmed to their budget.
// GPU textures go by the same rules (a browser's included): what is let go here is destroyed.
#pragma once

#include <cstddef>

namespace rt::sdl::budget {

// Rasterised texts not drawn in the frame under way are kept up to this many bytes in all, the
// longest unused going first. A screen's texts take 1-3 MB at 1080x1920 (the question and its
// four answers, the lifeline labels, the score), so the current and the coming screen's fit
// with room to spare; past it, a text seen again soon would be rasterised anew. It is kept
// when no frame ends too (a run at --time-scale 0 only measures).
inline constexpr std::size_t kTextBytes = std::size_t{8} << 20;

// Copies of pictures scaled to the size they are drawn at, in software (a GPU scales as it
// draws and keeps none): up to this many window-sized layers, the current and the coming
// screen's (a backdrop, its frame and a card each); past it, the longest unused go. One source
// keeps at most kCopiesPerPicture sizes: a button at rest and pressed.
inline constexpr double kScaledCopyWindows = 6;
inline constexpr int kCopiesPerPicture = 2;

// Pictures' textures (decoded, reduced or fitted to their box) up to this many window-sized
// pictures: the current screen's and the coming one's (a backdrop and a portrait or card each,
// the buttons and icons beside them); past it, those neither shows go, the longest unused first,
// and are decoded again if they come back.
inline constexpr double kImageWindows = 4;

// A copy larger than this many windows is never made (a huge zoom): not worth its memory. The
// same bound stops fitted art's copy made beside its decoding.
inline constexpr double kLargestCopyWindows = 4;

// Compositions of a screen's bottom layers kept in software, each window-sized: the current
// screen's and the coming one's (the results screen comes back after every question).
inline constexpr std::size_t kKeptCompositions = 2;

}  // namespace rt::sdl::budget
