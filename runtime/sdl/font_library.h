// The game's font names mapped to installed faces (see font_finder.h), opened lazily: a screen
// without text never pays for a font lookup or a font file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/sdl/font_finder.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class FontLibrary {
 public:
  // name -> fontconfig pattern, e.g. {"arial", "Liberation Sans"}; a name not listed is used as
  // a pattern itself.
  // A name's fallbacks are patterns too, tried in order for a text its own face cannot show.
  explicit FontLibrary(std::map<std::string, std::string, std::less<>> patterns,
                       std::map<std::string, std::vector<std::string>, std::less<>> fallbacks = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face for `name` at a pixel size; a face that is not installed falls back to any sans,
  // named once on stderr. Null only when not even that opens.
  TTF_Font* font(std::string_view name, int pixelSize);
  // The same for `text` (UTF-8): the first face of the name's chain with every character of
  // it, else the name's own face.
  TTF_Font* font(std::string_view name, int pixelSize, std::string_view text);

 private:
  const std::string& fileFor(std::string_view name);
  TTF_Font* open(const std::string& file, int pixelSize);

  std::map<std::string, std::string, std::less<>> patterns_;
  std::map<std::string, std::vector<std::string>, std::less<>> fallbacks_;
  std::map<std::string, std::string, std::less<>> fallbackFiles_;  // pattern -> file ("" none)
  std::map<std::string, std::string, std::less<>> files_;          // name -> font file ("" none)
  std::map<std::pair<std::string, int>, Owned<TTF_Font>> open_;
  FontFinder finder_;
};

}  // namespace rt::sdl
