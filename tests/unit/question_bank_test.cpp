#include "app/question_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/bank_data.h"

namespace kestrand {
namespace {

using Json = nlohmann::json;

const std::filesystem::path kBankFile =
    std::filesystem::path(KESTRAND_SOURCE_DIR) / "data" / "questions.json";
const std::string kApostrophe = "\u2019";

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The layout values every entry must carry, as the game's design fixes them.
struct FixedFields {
  int number;
  int correctAnswer;
  int removedAnswer;
  const char* portraitImage;
  int promptFontSize;
  std::array<int, 4> answerFontSizes;
  int hintOffsetY;
  bool discardResultsOnEntry;
};

constexpr FixedFields kFixedFields[] = {
    {1, 3, 1, "sorvel1.jpg", 60, {50, 50, 50, 50}, 100, false},
    {2, 3, 2, "sorvel2.jpg", 60, {50, 50, 50, 50}, 100, false},
    {3, 1, 2, "sorvel3.jpg", 60, {50, 50, 50, 50}, 100, false},
    {4, 1, 3, "sorvel4.jpg", 60, {50, 50, 50, 50}, 100, false},
    {5, 3, 2, "sorvel1.jpg", 60, {50, 50, 50, 50}, 100, true},
    {6, 2, 3, "sorvel2.jpg", 60, {50, 50, 50, 50}, 100, false},
    {7, 1, 4, "sorvel3.jpg", 60, {50, 50, 50, 50}, 100, false},
    {8, 4, 1, "sorvel4.jpg", 60, {50, 50, 50, 50}, 100, false},
    {9, 3, 4, "sorvel1.jpg", 60, {55, 55, 55, 55}, 75, true},
    {10, 3, 2, "sorvel2.jpg", 60, {50, 50, 50, 50}, 60, false},
    {11, 1, 3, "sorvel3.jpg", 60, {50, 50, 50, 50}, 60, true},
    {12, 4, 2, "sorvel4.jpg", 60, {50, 50, 50, 50}, 100, false},
    {13, 4, 3, "sorvel1.jpg", 60, {50, 50, 50, 50}, 100, false},
    {14, 2, 4, "sorvel2.jpg", 60, {50, 50, 50, 50}, 100, false},
    {15, 4, 1, "sorvel3.jpg", 60, {50, 50, 50, 50}, 100, true},
    {16, 2, 4, "sorvel4.jpg", 70, {50, 50, 50, 50}, 100, false},
    {17, 1, 4, "sorvel1.jpg", 60, {50, 50, 50, 50}, 100, false},
    {18, 2, 1, "sorvel2.jpg", 60, {50, 50, 50, 50}, 100, false},
    {19, 4, 3, "sorvel3.jpg", 60, {50, 50, 50, 50}, 100, true},
    {20, 1, 4, "sorvel4.jpg", 60, {45, 45, 45, 45}, 100, false},
    {21, 2, 3, "sorvel1.jpg", 60, {50, 50, 50, 50}, 100, false},
    {22, 2, 1, "sorvel2.jpg", 60, {50, 45, 50, 45}, 100, false},
    {23, 1, 4, "sorvel3.jpg", 60, {50, 50, 50, 50}, 100, false},
    {24, 2, 3, "sorvel4.jpg", 60, {50, 50, 50, 50}, 100, false},
    {25, 1, 3, "sorvel1.jpg", 60, {50, 50, 50, 50}, 100, true},
    {26, 1, 4, "sorvel2.jpg", 60, {50, 50, 50, 50}, 100, false},
    {27, 3, 1, "sorvel3.jpg", 70, {50, 50, 50, 50}, 100, false},
    {28, 2, 4, "sorvel4.jpg", 60, {50, 50, 50, 50}, 100, false},
    {29, 3, 4, "sorvel1.jpg", 60, {50, 50, 50, 50}, 100, false},
    {30, 4, 2, "sorvel2.jpg", 60, {50, 50, 50, 50}, 100, true},
    {31, 2, 1, "sorvel3.jpg", 60, {50, 50, 50, 50}, 100, false},
    {32, 1, 2, "sorvel4.jpg", 60, {50, 50, 50, 50}, 100, false},
    {33, 1, 3, "sorvel1.jpg", 55, {50, 50, 50, 50}, 100, false},
    {34, 3, 1, "sorvel2.jpg", 60, {50, 50, 50, 45}, 100, false},
    {35, 3, 2, "sorvel3.jpg", 60, {50, 50, 50, 50}, 100, true},
    {36, 3, 2, "sorvel4.jpg", 60, {50, 50, 50, 50}, 100, false},
    {37, 4, 1, "sorvel1.jpg", 60, {50, 50, 46, 50}, 100, false},
    {38, 4, 1, "sorvel2.jpg", 60, {50, 50, 50, 50}, 100, false},
    {39, 1, 2, "sorvel3.jpg", 60, {50, 50, 50, 50}, 100, false},
    {40, 3, 2, "sorvel4.jpg", 60, {50, 50, 50, 50}, 60, true},
    {41, 1, 3, "sorvel1.jpg", 60, {50, 50, 50, 50}, 100, false},
    {42, 4, 1, "sorvel2.jpg", 60, {50, 50, 50, 50}, 100, false},
    {43, 2, 3, "sorvel3.jpg", 60, {50, 50, 50, 50}, 100, false},
    {44, 2, 4, "sorvel4.jpg", 60, {50, 50, 50, 50}, 100, false},
    {45, 4, 1, "sorvel1.jpg", 60, {50, 50, 50, 50}, 100, true},
    {46, 4, 2, "sorvel2.jpg", 60, {50, 50, 50, 50}, 100, false},
    {47, 4, 1, "sorvel3.jpg", 60, {50, 50, 50, 50}, 100, false},
    {48, 2, 3, "sorvel4.jpg", 60, {50, 50, 50, 50}, 100, false},
    {49, 4, 3, "sorvel1.jpg", 60, {50, 50, 50, 50}, 100, false},
    {50, 1, 3, "sorvel2.jpg", 60, {50, 50, 50, 50}, 100, true},
};

TEST(CommittedBank, LoadsAndMatchesTheBuiltInCopy) {
  std::vector<std::string> faults{"an earlier fault"};
  const auto bank = QuestionBank::load(kBankFile, faults);
  EXPECT_TRUE(bank.has_value());
  EXPECT_EQ(faults, std::vector<std::string>{"an earlier fault"});
  EXPECT_EQ(builtInBankJson(), readFile(kBankFile));
}

TEST(CommittedBank, HoldsTheFixedLayoutOfEveryEntry) {
  std::vector<std::string> faults;
  const auto bank = QuestionBank::parse(builtInBankJson(), faults);
  ASSERT_TRUE(bank) << faults.front();
  ASSERT_EQ(std::size(kFixedFields), std::size_t{QuestionBank::kSize});
  for (const FixedFields& want : kFixedFields) {
    SCOPED_TRACE("entry " + std::to_string(want.number));
    const QuestionEntry& e = bank->entry(want.number);
    EXPECT_EQ(e.number, want.number);
    EXPECT_EQ(e.correctAnswer, want.correctAnswer);
    EXPECT_EQ(e.removedAnswer, want.removedAnswer);
    EXPECT_EQ(e.portraitImage, want.portraitImage);
    EXPECT_EQ(e.promptFontSize, want.promptFontSize);
    EXPECT_EQ(e.answerFontSizes, want.answerFontSizes);
    EXPECT_EQ(e.hintOffsetY, want.hintOffsetY);
    EXPECT_EQ(e.discardResultsOnEntry, want.discardResultsOnEntry);
  }
}

// A valid bank to break: the committed one, with a marker in place of raw bytes a JSON writer
// would not produce.
Json validBank() {
  return Json::parse(builtInBankJson());
}
Json& entry(Json& bank, int n) {
  return bank["questions"][n - 1];
}
std::string withBytes(const Json& bank, const std::string& bytes) {
  std::string text = bank.dump();
  const auto at = text.find("@BYTES@");
  return at == std::string::npos ? text : text.replace(at, 7, bytes);
}

struct Rejection {
  const char* what;
  std::function<std::string()> bank;
  std::vector<std::string> faults;  // all of them, in any order
  bool prefixOnly = false;          // parse errors carry the parser's own wording after this
};

std::string mutated(const std::function<void(Json&)>& change) {
  Json bank = validBank();
  change(bank);
  return bank.dump();
}

std::string offsetFault(std::size_t offset) {
  return "bank: unparsable JSON at byte offset " + std::to_string(offset) + ": ";
}

// Two bytes that break UTF-8 in entry 3, then `stray` inserted before entry 7: the offset of the
// parse error must count the input's bytes, not those of its repaired copy.
std::string badBytesBank() {
  Json b = validBank();
  entry(b, 3)["prompt"] = "Where @BYTES@ was the first concert held?";
  return withBytes(b, "\xff\xfe");
}
std::size_t afterBadBytesOffset() {
  return badBytesBank().find("\"number\":7");
}
std::string afterBadBytes(const std::string& stray) {
  return badBytesBank().insert(afterBadBytesOffset(), stray);
}

TEST(QuestionBankParse, NamesTheFaultOfEachBrokenBank) {
  const std::vector<Rejection> cases = {
      {"removal takes the right answer",
       [] { return mutated([](Json& b) { entry(b, 7)["removedAnswer"] = 1; }); },
       {"entry 7: removedAnswer is the same slot as correctAnswer (1)"}},
      {"49 entries",
       [] { return mutated([](Json& b) { b["questions"].erase(6); }); },
       {"bank: 49 entries, expected 50", "entry 7: missing"}},
      {"a repeated entry",
       [] { return mutated([](Json& b) { entry(b, 8) = entry(b, 7); }); },
       {"entry 7: repeated at positions 7 and 8", "entry 8: missing"}},
      {"two entries swapped",
       [] { return mutated([](Json& b) { std::swap(entry(b, 7), entry(b, 8)); }); },
       {"entry 7: out of order, after entry 8"}},
      {"a number past the end",
       [] { return mutated([](Json& b) { entry(b, 7)["number"] = 51; }); },
       {"entry 7: number is 51, allowed 1 to 50", "entry 7: missing"}},
      {"the wrong portrait",
       [] { return mutated([](Json& b) { entry(b, 7)["portraitImage"] = "sorvel5.jpg"; }); },
       {"entry 7: portraitImage is \"sorvel5.jpg\", expected \"sorvel3.jpg\""}},
      {"an over-long prompt",
       [] { return mutated([](Json& b) { entry(b, 7)["prompt"] = std::string(148, 'a') + "?"; }); },
       {"entry 7: prompt has 149 characters, allowed 19 to 148"}},
      {"an empty answer",
       [] { return mutated([](Json& b) { entry(b, 7)["answers"][1] = ""; }); },
       {"entry 7: answer 2 has 0 characters, allowed 1 to 36"}},
      {"an over-long answer",
       [] { return mutated([](Json& b) { entry(b, 7)["answers"][2] = std::string(37, 'a'); }); },
       {"entry 7: answer 3 has 37 characters, allowed 1 to 36"}},
      {"an over-long hint",
       [] {
         return mutated([](Json& b) { entry(b, 7)["hintText"] = std::string(25, 'a') + "..."; });
       },
       {"entry 7: hintText has 28 characters, allowed 4 to 27"}},
      {"a hint without its dots",
       [] { return mutated([](Json& b) { entry(b, 7)["hintText"] = "Think of rain."; }); },
       {"entry 7: hintText does not end in \"...\""}},
      {"a size written as text",
       [] { return mutated([](Json& b) { entry(b, 7)["promptFontSize"] = "60"; }); },
       {"entry 7: promptFontSize must be an integer"}},
      {"three answers",
       [] { return mutated([](Json& b) { entry(b, 7)["answers"].erase(3); }); },
       {"entry 7: answers has 3 items, expected 4"}},
      {"an answer size out of range",
       [] { return mutated([](Json& b) { entry(b, 7)["answerFontSizes"][2] = 200; }); },
       {"entry 7: answerFontSizes item 3 is 200, allowed 20 to 120"}},
      {"a missing key",
       [] { return mutated([](Json& b) { entry(b, 7).erase("hintText"); }); },
       {"entry 7: missing key \"hintText\""}},
      {"a misspelt key",
       [] { return mutated([](Json& b) { entry(b, 7)["hintOfsetY"] = 100; }); },
       {"entry 7: unknown key \"hintOfsetY\""}},
      {"a line break",
       [] { return mutated([](Json& b) { entry(b, 7)["prompt"] = "Which year did\nit start?"; }); },
       {"entry 7: prompt contains a line break"}},
      {"an accented letter",
       [] { return mutated([](Json& b) { entry(b, 7)["answers"][1] = "Caf\u00e9"; }); },
       {"entry 7: answer 2 contains U+00E9, but only ASCII and U+2019 are allowed"}},
      {"bytes that are not UTF-8",
       [] {
         Json b = validBank();
         entry(b, 7)["hintText"] = "Salt @BYTES@...";
         return withBytes(b, "\xc3(");
       },
       {"entry 7: hintText is not valid UTF-8"}},
      {"a stray character",
       [] {
         std::string text = validBank().dump();
         return text.insert(text.find("\"prompt\"", 2000), "@");
       },
       {offsetFault(validBank().dump().find("\"prompt\"", 2000))},
       true},
      {"overlong and surrogate encodings",
       [] {
         Json b = validBank();
         entry(b, 7)["hintText"] = "Salt @BYTES@...";
         return withBytes(b, "\xe0\x80\xaf \xed\xa0\x80");
       },
       {"entry 7: hintText is not valid UTF-8"}},
      {"a stray character after bytes that are not UTF-8",
       [] { return afterBadBytes("@"); },
       {offsetFault(afterBadBytesOffset())},
       true},
      {"a stray byte after bytes that are not UTF-8",
       [] { return afterBadBytes("\xff"); },
       {offsetFault(afterBadBytesOffset())},
       true},
      {"the wrong top level",
       [] { return std::string("[]"); },
       {"bank: the top level must be an object holding \"questions\""}},
  };
  for (const Rejection& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> faults;
    EXPECT_FALSE(QuestionBank::parse(c.bank(), faults));
    if (c.prefixOnly) {
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_EQ(faults[0].substr(0, c.faults[0].size()), c.faults[0]) << faults[0];
      EXPECT_GT(faults[0].size(), c.faults[0].size()) << "the parser's reason is kept";
    } else {
      std::vector<std::string> want = c.faults;
      std::sort(want.begin(), want.end());
      std::sort(faults.begin(), faults.end());
      EXPECT_EQ(faults, want);
    }
  }
}

TEST(QuestionBankParse, CountsCharactersNotBytes) {
  // 148 characters, the typographic apostrophe taking three bytes of them.
  std::vector<std::string> faults;
  const auto bank = QuestionBank::parse(mutated([](Json& b) {
                                          entry(b, 7)["prompt"] = "Kestrand" + kApostrophe +
                                                                  std::string(138, 's') + "?";
                                        }),
                                        faults);
  ASSERT_TRUE(bank) << faults.front();
  EXPECT_EQ(bank->entry(7).prompt.size(), 150u);
}

TEST(QuestionBankParse, ListsEveryFaultOfABank) {
  const std::string text = mutated([](Json& b) {
    entry(b, 3)["removedAnswer"] = 1;
    entry(b, 20)["hintText"] = "No dots";
    entry(b, 41).erase("answers");
    entry(b, 50)["portraitImage"] = "sorvel1.jpg";
  });
  std::vector<std::string> faults;
  EXPECT_FALSE(QuestionBank::parse(text, faults));
  EXPECT_EQ(faults, (std::vector<std::string>{
                        "entry 3: removedAnswer is the same slot as correctAnswer (1)",
                        "entry 20: hintText does not end in \"...\"",
                        "entry 41: missing key \"answers\"",
                        "entry 50: portraitImage is \"sorvel1.jpg\", expected \"sorvel2.jpg\"",
                    }));
}

TEST(QuestionBankLoad, ReportsAFileItCannotRead) {
  const auto missing = std::filesystem::path(KESTRAND_SOURCE_DIR) / "data" / "no-such-bank.json";
  std::vector<std::string> faults;
  EXPECT_FALSE(QuestionBank::load(missing, faults));
  EXPECT_EQ(faults, std::vector<std::string>{"bank: cannot read " + missing.string() +
                                             ": No such file or directory"});
}

}  // namespace
}  // namespace kestrand
