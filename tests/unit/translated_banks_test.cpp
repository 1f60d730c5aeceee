// The banks of the other languages: the same fifty entries as English in every slot and layout
// value, and a character rule that follows each language's faces.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/bank_language.h"
#include "game/bank_validator.h"

namespace kestrand {
namespace {

using Json = nlohmann::json;

// Paths are relative to the source directory fixed at build time, so the working directory does
// not matter. A file that cannot be opened yields an empty string, on which Json::parse then
// throws.
std::string readFile(const std::string& relative) {
  std::ifstream in(std::string(KESTRAND_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each bank must first pass the validator under its own language's rules, and is then compared
// with the English one as plain JSON, entry by entry.
TEST(TranslatedBanks, HoldTheEnglishEntriesWithOnlyTheirTextsTranslated) {
  const Json english = Json::parse(readFile("data/questions.json"))["questions"];
  for (const char* code : {"de", "fr", "ru"}) {
    const std::string text = readFile(std::string("data/") + code + "/questions.json");
    std::vector<std::string> faults;
    ASSERT_TRUE(parseBank(text, faults, *bankLanguage(code)).has_value())
        << code << ": " << (faults.empty() ? "" : faults.front());
    const Json translated = Json::parse(text)["questions"];
    ASSERT_EQ(translated.size(), english.size()) << code;
    int changed = 0;
    for (std::size_t i = 0; i < english.size(); ++i) {
      // Copies, because the text keys are erased below. The prompts have to be compared before
      // that; afterwards whatever is left in the two entries must be equal.
      Json a = english[i], b = translated[i];
      changed += a["prompt"] != b["prompt"];
      for (const char* key : {"prompt", "answers", "hintText"}) a.erase(key), b.erase(key);
      EXPECT_EQ(a, b) << code << " entry " << i + 1 << ": only the texts differ";
    }
    // One prompt identical to the English one is enough to fail here.
    EXPECT_EQ(changed, static_cast<int>(english.size())) << code << ": every prompt translated";
  }
}

// One field of the English bank set to `text`, by the rules of `code`.
std::vector<std::string> faultsWithAnswer(const std::string& code, const std::string& text) {
  // Only one answer is replaced and the rest stays English, so an allowed case also needs the
  // English texts to pass under that language's rules. The indexes count from 0 and the messages
  // from 1: [6] and [1] are reported as entry 7, answer 2.
  Json bank = Json::parse(readFile("data/questions.json"));
  bank["questions"][6]["answers"][1] = text;
  std::vector<std::string> faults;
  parseBank(bank.dump(), faults, *bankLanguage(code));
  return faults;
}

TEST(TranslatedBanks, EachLanguageAllowsWhatItsFacesShow) {
  struct Case {
    std::string code, text;
    bool allowed;
  };
  // The same Cyrillic letters fail for German, while Russian accepts Cyrillic but not a Chinese
  // character. The last two rows sit on either side of the length limit: 57 letters pass, 58 do
  // not.
  const std::vector<Case> cases = {
      {"en", "Caf\u00e9", false},
      {"de", "Gr\u00fcn \u201eneu\u201c", true},
      {"fr", "\u0152uf \u00e0 la cr\u00e8me", true},
      {"de", "\u041a\u0440\u0430\u0441", false},
      {"ru", "\u041a\u0440\u0430\u0441\u043d\u044b\u0439 \u2116 1", true},
      {"ru", "\u4e2d", false},
      {"fr", "tab\there", false},
      {"de", std::string(57, 'a'), true},  // translations run longer than English's 36
      {"de", std::string(58, 'a'), false},
  };
  for (const Case& c : cases) {
    const auto faults = faultsWithAnswer(c.code, c.text);
    EXPECT_EQ(faults.empty(), c.allowed)
        << c.code << " \"" << c.text << "\": " << (faults.empty() ? "" : faults.front());
  }
  // Comparing the whole list proves that one bad character gives exactly one fault, as well as
  // checking its wording.
  EXPECT_EQ(faultsWithAnswer("en", "Caf\u00e9"),
            std::vector<std::string>{
                "entry 7: answer 2 contains U+00E9, but only ASCII and U+2019 are allowed"});
  // An unknown code gives null, so a caller must check before dereferencing; the tests above
  // dereference only codes they expect to exist.
  EXPECT_EQ(bankLanguage("xx"), nullptr);
}

}  // namespace
}  // namespace kestrand
