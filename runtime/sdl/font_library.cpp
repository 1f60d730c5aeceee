/*
 * Resolves a font name to a file, then opens that file once per pixel size. Both steps keep their
 * outcome, failures included, so later calls neither search nor open again.
 */
#include "runtime/sdl/font_library.h"

#include "runtime/diag.h"

namespace rt::sdl {

FontLibrary::FontLibrary(std::map<std::string, std::string, std::less<>> patterns)
    : patterns_(std::move(patterns)) {}

FontLibrary::~FontLibrary() = default;

const std::string& FontLibrary::fileFor(std::string_view name) {
  if (auto it = files_.find(name); it != files_.end()) return it->second;
  const auto mapped = patterns_.find(name);
  const std::string pattern = mapped != patterns_.end() ? mapped->second : std::string(name);
  // Strict first, so that a substitute face is reported rather than slipped in silently.
  std::string file = finder_.match(pattern, true);
  if (file.empty()) {
    file = finder_.match("sans", false);
    diag("font \"" + std::string(name) + "\" (" + pattern + ") not found; using " +
         (file.empty() ? std::string("nothing") : file));
  }
  return files_.emplace(std::string(name), std::move(file)).first->second;
}

TTF_Font* FontLibrary::font(std::string_view name, int pixelSize) {
  const std::string& file = fileFor(name);
  if (file.empty()) return nullptr;
  // Keyed by file, not name: two names resolving to one file share its open font.
  auto key = std::make_pair(file, pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second.get();
  Owned<TTF_Font> font{TTF_OpenFont(file.c_str(), pixelSize)};
  if (!font) {
    diag("font " + file + " cannot be opened: " + TTF_GetError());
    const std::string fallback = finder_.match("sans", false);
    if (fallback != file) font.reset(TTF_OpenFont(fallback.c_str(), pixelSize));
  }
  TTF_Font* raw = font.get();
  // A fallback, or null, is stored under the original file's key. The map keeps ownership; callers
  // only borrow `raw`.
  open_.emplace(std::move(key), std::move(font));
  return raw;
}

}  // namespace rt::sdl
