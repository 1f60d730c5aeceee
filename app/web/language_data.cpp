// The browser downloads only the player's language: the page writes its catalogue and bank to
// /lang/<code>.po and /lang/<code>/questions.json before the program starts, and they are read
// from there, once.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "app/language_data.h"

namespace kestrand {

namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LanguageTexts {
  std::string code, catalogue, bank;
};

std::vector<LanguageTexts> readLanguages() {
  std::vector<LanguageTexts> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/lang", ec)) {
    if (entry.path().extension() != ".po") continue;
    const std::string code = entry.path().stem().string();
    found.push_back(
        {code, readWhole(entry.path()), readWhole(fs::path("/lang") / code / "questions.json")});
  }
  return found;
}

}  // namespace

const std::vector<LanguageData>& builtInLanguages() {
  static const std::vector<LanguageTexts> texts = readLanguages();
  static const std::vector<LanguageData> languages = [] {
    std::vector<LanguageData> out;
    for (const LanguageTexts& t : texts) out.push_back({t.code, t.catalogue, t.bank});
    return out;
  }();
  return languages;
}

}  // namespace kestrand
