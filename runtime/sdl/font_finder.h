// From a font pattern to the file of its face: fontconfig on a desktop (font_finder.cpp), the
// files packed with the game in the browser, which has no fontconfig (web/font_finder.cpp).
#pragma once

#include <memory>
#include <string>

namespace rt::sdl {

class FontFinder {
 public:
  FontFinder();
  ~FontFinder();
  FontFinder(const FontFinder&) = delete;
  FontFinder& operator=(const FontFinder&) = delete;

  // The file of `pattern`'s face, or empty. With requireFamily, empty unless the family asked
  // for is itself there; without, whatever face comes closest.
  std::string match(const std::string& pattern, bool requireFamily);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace rt::sdl
