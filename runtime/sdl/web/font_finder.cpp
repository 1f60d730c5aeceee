// The browser has no fontconfig: the build packs each face as /fonts/<pattern folded>.ttf or
// .otf ("Comic Neue:bold" -> comic-neue-bold.otf), and a pattern is found by that name alone.
#include "runtime/sdl/font_finder.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace rt::sdl {
namespace {

namespace fs = std::filesystem;

const char* const kFontsDir = "/fonts";

// Lower case, every run of other characters one dash, as the build names the files.
std::string folded(const std::string& pattern) {
  std::string out;
  for (const char c : pattern) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!out.empty() && out.back() != '-') {
      out += '-';
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

}  // namespace

struct FontFinder::State {};

FontFinder::FontFinder() : state_(std::make_unique<State>()) {}

FontFinder::~FontFinder() = default;

std::string FontFinder::match(const std::string& pattern, bool requireFamily) {
  std::error_code ec;
  for (const char* extension : {".ttf", ".otf"}) {
    const fs::path file = fs::path(kFontsDir) / (folded(pattern) + extension);
    if (fs::is_regular_file(file, ec)) return file.string();
  }
  if (requireFamily) return {};
  // The closest there is: a sans face, else any face.
  std::string any, sans;
  for (const auto& entry : fs::directory_iterator(kFontsDir, ec)) {
    const std::string file = entry.path().string();
    if (any.empty() || file < any) any = file;
    const bool isSans = entry.path().filename().string().find("sans") != std::string::npos;
    if (isSans && (sans.empty() || file < sans)) sans = file;
  }
  return sans.empty() ? any : sans;
}

}  // namespace rt::sdl
