/*
 * Resolves a font pattern to the path of a font file through fontconfig, giving an empty string
 * when no acceptable match is found. match() loads the configuration on first use and State keeps
 * it for later calls; the helpers compare family names in one folded form.
 */
#include "runtime/sdl/font_finder.h"

#include <fontconfig/fontconfig.h>

#include <cctype>

namespace rt::sdl {
namespace {

// fontconfig compares family names ignoring case and blanks; so do we.
std::string folded(const char* name) {
  std::string out;
  for (const char* c = name; *c != '\0'; ++c) {
    // "DejaVu Sans" becomes "dejavusans"; the cast matters because tolower is undefined for
    // negative char values other than EOF.
    if (*c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  return out;
}

bool hasFamily(FcPattern* font, const std::string& family) {
  FcChar8* value = nullptr;
  // A face can carry several family names, so they are tried in turn; family must be folded
  // already.
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (folded(reinterpret_cast<const char*>(value)) == family) return true;
  }
  return false;
}

}  // namespace

struct FontFinder::State {
  FcConfig* config = nullptr;
  ~State() {
    if (config != nullptr) FcConfigDestroy(config);
  }
};

FontFinder::FontFinder() : state_(std::make_unique<State>()) {}

FontFinder::~FontFinder() = default;

std::string FontFinder::match(const std::string& pattern, bool requireFamily) {
  if (state_->config == nullptr) state_->config = FcInitLoadConfigAndFonts();
  if (state_->config == nullptr) return {};
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (wanted == nullptr) return {};
  std::string family;
  // Read before the substitutions below, which can add other families to the pattern.
  if (FcChar8* value = nullptr; FcPatternGetString(wanted, FC_FAMILY, 0, &value) == FcResultMatch) {
    family = folded(reinterpret_cast<const char*>(value));
  }
  FcConfigSubstitute(state_->config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(state_->config, wanted, &result);
  std::string file;
  // NOTE: fontconfig always answers with some face; only the family tells whether the one asked
  // for is installed.
  if (found != nullptr && (!requireFamily || family.empty() || hasFamily(found, family))) {
    if (FcChar8* path = nullptr; FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
      // Copied here, since the path belongs to found and goes with it.
      file = reinterpret_cast<const char*>(path);
    }
  }
  if (found != nullptr) FcPatternDestroy(found);
  FcPatternDestroy(wanted);
  return file;
}

}  // namespace rt::sdl
