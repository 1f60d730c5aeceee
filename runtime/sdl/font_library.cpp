/*
 * Turns a font name and pixel size into an opened face, doing each step on first use and
 * remembering the result. A name becomes a pattern, the finder turns that into a file, and the
 * file is opened once per size. When text is given, the name's fallback patterns are tried if its
 * own face lacks a character. The library owns the faces, so callers get plain pointers that last
 * as long as it does.
 */
#include "runtime/sdl/font_library.h"

#include "runtime/diag.h"

#ifdef __EMSCRIPTEN__
#include "runtime/web/browser.h"
#endif

namespace rt::sdl {

namespace {

// The code points of UTF-8 text; a malformed byte counts as itself.
std::vector<char32_t> codePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift leaves just the lead byte's payload bits: for C3 A9, 0x7F >> 2 is 0x1F, giving 3,
    // and the next byte makes it 0xE9.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    // A line break needs no glyph; kept, it could make a face fail for multi-line text.
    if (cp != '\n') out.push_back(cp);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

bool shows(TTF_Font* font, const std::vector<char32_t>& text) {
  for (const char32_t c : text) {
    if (TTF_GlyphIsProvided32(font, c) == 0) return false;
  }
  return true;
}

}  // namespace

FontLibrary::FontLibrary(std::map<std::string, std::string, std::less<>> patterns,
                         std::map<std::string, std::vector<std::string>, std::less<>> fallbacks)
    : patterns_(std::move(patterns)), fallbacks_(std::move(fallbacks)) {}

FontLibrary::~FontLibrary() = default;

const std::string& FontLibrary::fileFor(std::string_view name) {
  if (auto it = files_.find(name); it != files_.end()) return it->second;
  const auto mapped = patterns_.find(name);
  const std::string pattern = mapped != patterns_.end() ? mapped->second : std::string(name);
  std::string file = finder_.match(pattern, true);
  if (file.empty()) {
    file = finder_.match("sans", false);
    diag("font \"" + std::string(name) + "\" (" + pattern + ") not found; using " +
         (file.empty() ? std::string("nothing") : file));
  }
  // An empty result is stored too, so a missing font is searched for and reported once per name.
  // Map nodes stay put, so the reference survives later inserts.
  return files_.emplace(std::string(name), std::move(file)).first->second;
}

TTF_Font* FontLibrary::font(std::string_view name, int pixelSize, std::string_view text) {
  TTF_Font* own = font(name, pixelSize);
  const auto chain = fallbacks_.find(name);
  if (own == nullptr || chain == fallbacks_.end()) return own;
  const std::vector<char32_t> characters = codePoints(text);
  if (shows(own, characters)) return own;
  for (const std::string& pattern : chain->second) {
    auto file = fallbackFiles_.find(pattern);
    if (file == fallbackFiles_.end()) {
      file = fallbackFiles_.emplace(pattern, finder_.match(pattern, true)).first;
      if (file->second.empty()) diag("fallback font \"" + pattern + "\" not found");
    }
    if (file->second.empty()) continue;
    TTF_Font* fallback = open(file->second, pixelSize);
    if (fallback != nullptr && shows(fallback, characters)) return fallback;
  }
  // No fallback has every character, so the text stays in its own face.
  return own;
}

TTF_Font* FontLibrary::font(std::string_view name, int pixelSize) {
  const std::string& file = fileFor(name);
  if (file.empty()) return nullptr;
  return open(file, pixelSize);
}

TTF_Font* FontLibrary::open(const std::string& file, int pixelSize) {
  auto key = std::make_pair(file, pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second.get();
#ifdef __EMSCRIPTEN__
  web::awaitFile(file);  // a face the page hands over after start
#endif
  Owned<TTF_Font> font{TTF_OpenFont(file.c_str(), pixelSize)};
  if (!font) {
    diag("font " + file + " cannot be opened: " + TTF_GetError());
    const std::string fallback = finder_.match("sans", false);
    if (fallback != file) font.reset(TTF_OpenFont(fallback.c_str(), pixelSize));
  }
  TTF_Font* raw = font.get();
  // Stored under the file asked for, even when a substitute or null came back, so a failed open is
  // not repeated.
  open_.emplace(std::move(key), std::move(font));
  return raw;
}

}  // namespace rt::sdl
