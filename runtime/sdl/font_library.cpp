#include "runtime/sdl/font_library.h"

#include <fontconfig/fontconfig.h>

#include <cctype>

#include "runtime/diag.h"

namespace rt::sdl {
namespace {

// fontconfig compares family names ignoring case and blanks; so do we.
std::string folded(const char* name) {
  std::string out;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  return out;
}

bool hasFamily(FcPattern* font, const std::string& family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (folded(reinterpret_cast<const char*>(value)) == family) return true;
  }
  return false;
}

}  // namespace

FontLibrary::FontLibrary(std::map<std::string, std::string, std::less<>> patterns)
    : patterns_(std::move(patterns)) {}

FontLibrary::~FontLibrary() {
  open_.clear();
  if (config_ != nullptr) FcConfigDestroy(config_);
}

std::string FontLibrary::match(const std::string& pattern, bool requireFamily) {
  if (config_ == nullptr) config_ = FcInitLoadConfigAndFonts();
  if (config_ == nullptr) return {};
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (wanted == nullptr) return {};
  std::string family;
  if (FcChar8* value = nullptr; FcPatternGetString(wanted, FC_FAMILY, 0, &value) == FcResultMatch) {
    family = folded(reinterpret_cast<const char*>(value));
  }
  FcConfigSubstitute(config_, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config_, wanted, &result);
  std::string file;
  // NOTE: fontconfig always answers with some face; only the family tells whether the one asked
  // for is installed.
  if (found != nullptr && (!requireFamily || family.empty() || hasFamily(found, family))) {
    if (FcChar8* path = nullptr; FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
  }
  if (found != nullptr) FcPatternDestroy(found);
  FcPatternDestroy(wanted);
  return file;
}

const std::string& FontLibrary::fileFor(std::string_view name) {
  if (auto it = files_.find(name); it != files_.end()) return it->second;
  const auto mapped = patterns_.find(name);
  const std::string pattern = mapped != patterns_.end() ? mapped->second : std::string(name);
  std::string file = match(pattern, true);
  if (file.empty()) {
    file = match("sans", false);
    diag("font \"" + std::string(name) + "\" (" + pattern + ") not found; using " +
         (file.empty() ? std::string("nothing") : file));
  }
  return files_.emplace(std::string(name), std::move(file)).first->second;
}

TTF_Font* FontLibrary::font(std::string_view name, int pixelSize) {
  const std::string& file = fileFor(name);
  if (file.empty()) return nullptr;
  auto key = std::make_pair(file, pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second.get();
  Owned<TTF_Font> font{TTF_OpenFont(file.c_str(), pixelSize)};
  if (!font) {
    diag("font " + file + " cannot be opened: " + TTF_GetError());
    const std::string fallback = match("sans", false);
    if (fallback != file) font.reset(TTF_OpenFont(fallback.c_str(), pixelSize));
  }
  TTF_Font* raw = font.get();
  open_.emplace(std::move(key), std::move(font));
  return raw;
}

}  // namespace rt::sdl
