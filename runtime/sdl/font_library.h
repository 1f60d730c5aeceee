// The game's font names mapped to installed faces (see font_finder.h), opened lazily: a screen
// without text never pays for a font lookup or a font file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/sdl/font_finder.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class FontLibrary {
 public:
  // name -> fontconfig pattern, e.g. {"arial", "Liberation Sans"}; a name not listed is used as
  // a pattern itself.
  explicit FontLibrary(std::map<std::string, std::string, std::less<>> patterns);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face for `name` at a pixel size; a face that is not installed falls back to any sans,
  // named once on stderr. Null only when not even that opens.
  TTF_Font* font(std::string_view name, int pixelSize);

 private:
  const std::string& fileFor(std::string_view name);

  std::map<std::string, std::string, std::less<>> patterns_;
  std::map<std::string, std::string, std::less<>> files_;  // name -> font file ("" none)
  std::map<std::pair<std::string, int>, Owned<TTF_Font>> open_;
  FontFinder finder_;
};

}  // namespace rt::sdl
