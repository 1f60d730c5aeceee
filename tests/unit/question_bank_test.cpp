/*
 * Tests the question bank from two sides. The first tests read the committed bank and hold it to a
 * layout table and to text rules worked out here, apart from the validator. The others turn that
 * bank into JSON, change a few values and compare the faults that parseBank or loadBankFile adds
 * to the caller's list. A bank comes back only if the call itself found no fault. Many broken
 * cases lean on the wording of particular entries, so an edit to the bank can change what they
 * report.
 */
#include "game/bank_validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "game/bank_data.h"
#include "tests/support/files.h"

namespace kestrand {
namespace {

using testing_support::readFile;

using Json = nlohmann::json;

// Points into the source tree, so the tests read the file as it stands when they run.
const std::filesystem::path kBankFile =
    std::filesystem::path(KESTRAND_SOURCE_DIR) / "data" / "questions.json";
// One character but three bytes in UTF-8 (E2 80 99). The erasing loop and the byte count of 150
// further down depend on that length.
const std::string kApostrophe = "\u2019";

// The layout values every entry must carry, as the game's design fixes them.
struct FixedFields {
  int number;
  // Both answer fields are slots from 1 to 4, not array indexes: slot 3 is answers[2]. They differ
  // in every row, since the remove lifeline must leave the right answer standing.
  int correctAnswer;
  int removedAnswer;
  const char* portraitImage;
  int promptFontSize;
  // One size for each answer, in slot order; entry 22, for example, has smaller type in slots 2
  // and 4 only.
  std::array<int, 4> answerFontSizes;
  int hintOffsetY;
  // Follows no simple step: true at 5, 9, 11, 15, 19 and 25, then at every fifth entry up to 50.
  // It has to be read from the table, not worked out from the number.
  bool discardResultsOnEntry;
};

// The portraits run in a cycle of four, (number - 1) % 4 + 1, so entry 7 has sorvel3.jpg and entry
// 50 has sorvel2.jpg. A layout change in the bank must be made here too, or
// HoldsTheFixedLayoutOfEveryEntry fails.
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

// Counts texts, not occurrences: a prompt with two apostrophes adds one.
int count(const std::vector<std::string>& texts,
          const std::function<bool(const std::string&)>& test) {
  return static_cast<int>(std::count_if(texts.begin(), texts.end(), test));
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CommittedBank, LoadsAndMatchesTheBuiltInCopy) {
  // The list starts with a fault that is not this call's. The bank must still load and the old
  // fault must stay, so success cannot be judged by whether the list is empty.
  std::vector<std::string> faults{"an earlier fault"};
  const auto bank = loadBankFile(kBankFile, faults);
  EXPECT_TRUE(bank.has_value());
  EXPECT_EQ(faults, std::vector<std::string>{"an earlier fault"});
  // Compared byte for byte, so even a change of white space in the file must reach the built-in
  // copy.
  EXPECT_EQ(builtInBankJson(), readFile(kBankFile));
}

TEST(CommittedBank, HoldsTheFixedLayoutOfEveryEntry) {
  std::vector<std::string> faults;
  const auto bank = parseBank(builtInBankJson(), faults);
  // The message is evaluated only when the assertion fails, and a refused bank has left at least
  // one fault, so front() has something to return.
  ASSERT_TRUE(bank) << faults.front();
  // The loop runs over the table, not the bank; without this check a missing row would leave its
  // entry untested.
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

TEST(CommittedBank, TextsHaveTheirHouseForm) {
  std::vector<std::string> faults;
  const auto bank = parseBank(builtInBankJson(), faults);
  ASSERT_TRUE(bank) << faults.front();
  std::vector<std::string> prompts, answers, hints;
  std::vector<int> allDigits;
  for (int n = 1; n <= QuestionBank::kSize; ++n) {
    SCOPED_TRACE("entry " + std::to_string(n));
    const QuestionEntry& e = bank->entry(n);
    prompts.push_back(e.prompt);
    hints.push_back(e.hintText);
    answers.insert(answers.end(), e.answers.begin(), e.answers.end());
    // A set drops repeats, so four members mean four different answers. The comparison is exact,
    // case included.
    EXPECT_EQ(std::set<std::string>(e.answers.begin(), e.answers.end()).size(), 4u)
        << "answers must differ";
    std::vector<std::string> left;
    for (int slot = 1; slot <= 4; ++slot) {
      if (slot != e.removedAnswer) left.push_back(e.answers[slot - 1]);
    }
    // Entry 7 has right slot 1 and removed slot 4, so slots 1 to 3 stay and the right answer is
    // found once. Were its own slot removed, the count would be 0.
    EXPECT_EQ(std::count(left.begin(), left.end(), e.answers[e.correctAnswer - 1]), 1)
        << "the remove lifeline must leave the right answer";
    if (std::all_of(e.answers.begin(), e.answers.end(), [](const std::string& a) {
          return a.size() == 1 && a[0] >= '0' && a[0] <= '9';
        })) {
      allDigits.push_back(n);
    }
  }
  // NoQuestionGivesALaterOneAway skips right answers of a single character. A further entry made
  // of digits would go unchecked there, but shows up here.
  EXPECT_EQ(allDigits, (std::vector<int>{2, 46}));

  const auto endsWith = [](const std::string& suffix) {
    // The suffix is captured by value because the returned lambda outlives the call; a reference
    // to the parameter would dangle.
    return [suffix](const std::string& text) { return text.ends_with(suffix); };
  };
  // No text can end both ways, so 49 and 1 together account for all 50 prompts.
  EXPECT_EQ(count(prompts, endsWith("?")), QuestionBank::kSize - 1);
  EXPECT_EQ(count(prompts, endsWith("...")), 1);

  const auto hasApostrophe = [](const std::string& text) { return contains(text, kApostrophe); };
  // Exact counts, so an edit that adds or drops the only apostrophe of a text must change these
  // numbers as well.
  EXPECT_EQ(count(prompts, hasApostrophe), 7);
  EXPECT_EQ(count(answers, hasApostrophe), 1);
  EXPECT_EQ(count(hints, hasApostrophe), 0);
  // One apostrophe style throughout, so an editor never has to guess.
  const auto hasPlainApostrophe = [](const std::string& text) { return contains(text, "'"); };
  EXPECT_EQ(count(prompts, hasPlainApostrophe) + count(answers, hasPlainApostrophe) +
                count(hints, hasPlainApostrophe),
            0);

  // Editors must see the apostrophe itself, and nothing else outside ASCII may hide in the file.
  const std::string raw = readFile(kBankFile);
  // Looks for a backslash and a "u". A JSON escape parses to the same character, so only the raw
  // file can show that one was used.
  EXPECT_FALSE(contains(raw, "\\u"));
  std::string rest = raw;
  // The condition sets `at` before the body uses it, and the search starts over after each removal
  // of the three bytes, until none is left.
  for (std::size_t at; (at = rest.find(kApostrophe)) != std::string::npos;) rest.erase(at, 3);
  // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x80 without the
  // cast.
  EXPECT_TRUE(std::all_of(rest.begin(), rest.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

// The text is taken by value and changed in place. The lambda takes unsigned char because tolower
// is undefined for negative values other than EOF, which the bytes of U+2019 can be.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// `phrase` stands in `text` as whole words.
bool namesPhrase(const std::string& text, const std::string& phrase) {
  // Only letters and digits make a word, so spaces, hyphens and apostrophes all end one.
  const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  // A match that fails the border test must not end the search. For "one" in "stone one", the
  // match at 2 follows a "t" and is turned down; the next, at 6, stands alone.
  for (std::size_t at = text.find(phrase); at != std::string::npos;
       at = text.find(phrase, at + 1)) {
    const std::size_t end = at + phrase.size();
    // The position tests come first: at 0, `at - 1` would wrap round to a huge index.
    if ((at == 0 || !isWordChar(text[at - 1])) && (end == text.size() || !isWordChar(text[end]))) {
      return true;
    }
  }
  return false;
}

TEST(CommittedBank, NoQuestionGivesALaterOneAway) {
  std::vector<std::string> faults;
  const auto bank = parseBank(builtInBankJson(), faults);
  ASSERT_TRUE(bank) << faults.front();
  // Looks one way only, from each entry back to those before it, so it starts at 2. An earlier
  // question may not reveal a later answer; the reverse is not checked here.
  for (int later = 2; later <= QuestionBank::kSize; ++later) {
    const QuestionEntry& l = bank->entry(later);
    const std::string right = lowered(l.answers[l.correctAnswer - 1]);
    if (right.size() == 1) continue;  // the digit answers of 2 and 46 cannot be kept apart
    for (int earlier = 1; earlier < later; ++earlier) {
      SCOPED_TRACE("entry " + std::to_string(earlier) + " and entry " + std::to_string(later));
      const QuestionEntry& e = bank->entry(earlier);
      EXPECT_FALSE(namesPhrase(lowered(e.prompt), right));
      EXPECT_FALSE(namesPhrase(lowered(e.hintText), right));
      for (int slot = 1; slot <= 4; ++slot) {
        // Only the wrong slots of the earlier entry are compared, so two entries may share a right
        // answer.
        if (slot == e.correctAnswer) continue;
        EXPECT_NE(lowered(e.answers[slot - 1]), right);
      }
    }
  }
}

// Told apart from the validator's own rule: the whole answer, or any of its longer words, as
// words of the hint.
TEST(CommittedBank, NoHintContainsItsRightAnswer) {
  std::vector<std::string> faults;
  const auto bank = parseBank(builtInBankJson(), faults);
  ASSERT_TRUE(bank) << faults.front();
  for (int n = 1; n <= QuestionBank::kSize; ++n) {
    SCOPED_TRACE("entry " + std::to_string(n));
    const QuestionEntry& e = bank->entry(n);
    const std::string hint = lowered(e.hintText), right = lowered(e.answers[e.correctAnswer - 1]);
    EXPECT_FALSE(namesPhrase(hint, right)) << e.hintText;
    std::string word;
    // The added space closes the last word; without it "socks" in "Wool socks" would be gathered
    // but never tested.
    for (char c : right + " ") {
      if (std::isalnum(static_cast<unsigned char>(c))) {
        word += c;
        continue;
      }
      // Leaves out words such as "the": of "The Lanterns" only "lanterns" is looked for. The match
      // is exact, so the singular "lantern" is left to the validator's own rule.
      if (word.size() >= 4) {
        EXPECT_FALSE(namesPhrase(hint, word)) << word << " in " << e.hintText;
      }
      word.clear();
    }
  }
}

// The bank's notes keep a list of names that belong to nothing in her story: a right answer among
// them is a question whose answers stand in the wrong slots.
TEST(CommittedBank, NoRightAnswerIsANameKeptForWrongOnes) {
  const std::string notes =
      readFile(std::filesystem::path(KESTRAND_SOURCE_DIR) / "data" / "README.md");
  const auto section = notes.find("### Names kept for wrong answers");
  // Must stop the test here: substr at npos would throw.
  ASSERT_NE(section, std::string::npos);
  // Runs from the heading to the end of the notes, so anything written after that section counts
  // as a kept name too.
  const std::string wrongOnly = lowered(notes.substr(section));
  std::vector<std::string> faults;
  const auto bank = parseBank(builtInBankJson(), faults);
  ASSERT_TRUE(bank) << faults.front();
  for (int n = 1; n <= QuestionBank::kSize; ++n) {
    const QuestionEntry& e = bank->entry(n);
    for (int slot = 1; slot <= 4; ++slot) {
      const std::string answer = lowered(e.answers[slot - 1]);
      // One-character answers are left out, since a lone digit could turn up anywhere in the
      // notes.
      if (answer.size() > 1 && namesPhrase(wrongOnly, answer)) {
        // Reached only for answers found in the notes; one that is not listed may stand in any
        // slot.
        EXPECT_NE(slot, e.correctAnswer) << "entry " << n << ": " << e.answers[slot - 1];
      }
    }
  }
}

// A valid bank to break: the committed one, with a marker in place of raw bytes a JSON writer
// would not produce.
Json validBank() {
  // Parsed afresh on every call, so a case can break its bank without touching the next one's.
  return Json::parse(builtInBankJson());
}
// n is a position counted from 1, not the entry's "number" field. The two agree in the committed
// bank but part once a case erases, copies or swaps entries.
Json& entry(Json& bank, int n) {
  return bank["questions"][n - 1];
}
// dump() throws on text that is not UTF-8, so the bad bytes go in only after writing, in place of
// the seven-character marker. Without a marker the text comes back unchanged.
std::string withBytes(const Json& bank, const std::string& bytes) {
  std::string text = bank.dump();
  const auto at = text.find("@BYTES@");
  return at == std::string::npos ? text : text.replace(at, 7, bytes);
}

struct Rejection {
  const char* what;
  // Called when its case runs, so the table itself holds no broken banks.
  std::function<std::string()> bank;
  std::vector<std::string> faults;  // all of them, in any order
  bool prefixOnly = false;          // parse errors carry the parser's own wording after this
};

std::string mutated(const std::function<void(Json&)>& change) {
  Json bank = validBank();
  change(bank);
  // The library keeps object keys sorted and dump() writes no white space, so this text is laid
  // out differently from the committed file. Offsets in the cases below count in this form.
  return bank.dump();
}

// Ends at the colon and space, where the parser's own reason follows; that part is not compared
// word for word.
std::string offsetFault(std::size_t offset) {
  return "bank: unparsable JSON at byte offset " + std::to_string(offset) + ": ";
}

// Two bytes that break UTF-8 in entry 3, then `stray` inserted before entry 7: the offset of the
// parse error must count the input's bytes, not those of its repaired copy.
std::string badBytesBank() {
  Json b = validBank();
  entry(b, 3)["prompt"] = "Where @BYTES@ was the first concert held?";
  // FF and FE never occur in UTF-8. A repair that put the three-byte U+FFFD in place of each would
  // push every later offset up by four.
  return withBytes(b, "\xff\xfe");
}
std::size_t afterBadBytesOffset() {
  // Matches the compact form of dump(), with no space after the colon. With 50 entries, no number
  // in the seventies can match first.
  return badBytesBank().find("\"number\":7");
}
std::string afterBadBytes(const std::string& stray) {
  // The stray text begins exactly at the offset the fault must name, because both come from the
  // same search in the same text.
  return badBytesBank().insert(afterBadBytesOffset(), stray);
}

// The bank with entry n's `key` holding `literal`, written as it stands in the file.
std::string withMarked(int n, const std::string& key, const std::string& literal) {
  Json b = validBank();
  // A double cannot hold 1e999, so the literal cannot be set as a JSON number; a marker keeps its
  // place until the text is written.
  entry(b, n)[key] = "@BYTES@";
  std::string text = b.dump();
  const auto at = text.find("\"@BYTES@\"");
  // Nine characters, because the quotes go too: "correctAnswer":"@BYTES@" becomes
  // "correctAnswer":1e999, a bare number and not a text.
  return text.replace(at, 9, literal);
}

TEST(QuestionBankParse, NamesTheFaultOfEachBrokenBank) {
  // Unless prefixOnly is set, a case lists all the faults its change brings about, so an extra
  // report fails it as surely as a missing one.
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
         // 25 letters and three dots make 28, one over the limit, while the proper ending keeps
         // the missing-dots fault out of the list.
         return mutated([](Json& b) { entry(b, 7)["hintText"] = std::string(25, 'a') + "..."; });
       },
       {"entry 7: hintText has 28 characters, allowed 4 to 27"}},
      {"a hint without its dots",
       [] { return mutated([](Json& b) { entry(b, 7)["hintText"] = "Think of rain."; }); },
       {"entry 7: hintText does not end in \"...\""}},
      {"a hint naming its right answer",
       [] { return mutated([](Json& b) { entry(b, 7)["hintText"] = "Wool, always..."; }); },
       {"entry 7: hintText gives the right answer away: \"wool\" is a word of "
        "\"Wool socks\""}},
      {"a hint naming a word of its right answer, in the singular",
       [] { return mutated([](Json& b) { entry(b, 6)["hintText"] = "Bring a LANTERN..."; }); },
       {"entry 6: hintText gives the right answer away: \"lantern\" is a word of \"The "
        "Lanterns\""}},
      {"a digit answer in its hint",
       [] { return mutated([](Json& b) { entry(b, 2)["hintText"] = "Count to 3..."; }); },
       {"entry 2: hintText gives the right answer away: \"3\" is a word of \"3\""}},
      {"a word of the right answer in its own prompt",
       [] {
         return mutated([](Json& b) {
           entry(b, 13)["prompt"] = "What does she call her marigold twelve-string?";
         });
       },
       {"entry 13: prompt gives the right answer away: \"marigold\" is a word of "
        "\"Marigold\""}},
      {"a hint word that only one wrong answer has",
       [] { return mutated([](Json& b) { entry(b, 9)["hintText"] = "Never the navy one..."; }); },
       {"entry 9: hintText points at one answer: \"navy\" is a word of \"Navy\" alone"}},
      {"a prompt naming the right answer of another entry",
       [] {
         return mutated([](Json& b) {
           entry(b, 24)["prompt"] = "Which singer joined Kestrand to sing Copper Sky?";
         });
       },
       {"entry 24: prompt names \"Copper Sky\", an answer of entry 12"}},
      {"hints naming answers of other entries, wrong ones and in the singular too",
       [] {
         return mutated([](Json& b) {
           // Slot 21's "Port Ashby" is matched as written, while "Lantern" must match "The
           // Lanterns" without its article or plural ending.
           entry(b, 1)["hintText"] = "Not Port Ashby...";
           entry(b, 20)["hintText"] = "Ask any Lantern...";
         });
       },
       {"entry 1: hintText names \"Port Ashby\", an answer of entry 21",
        "entry 20: hintText names \"The Lanterns\", an answer of entry 6"}},
      {"three answers of an earlier entry, whatever their case and order",
       [] {
         return mutated([](Json& b) {
           // Three answers match entry 12 whatever their place and case. The fault quotes them in
           // this entry's spelling and order.
           entry(b, 30)["answers"] = {"winter radio", "Iron Kite", "Ninefold", "First Light"};
         });
       },
       {"entry 30: shares 3 answers with entry 12 (\"winter radio\", \"Iron Kite\", "
        "\"Ninefold\")"}},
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
         // C3 opens a two-byte sequence, but "(" is not a continuation byte.
         return withBytes(b, "\xc3(");
       },
       {"entry 7: hintText is not valid UTF-8"}},
      {"a stray character",
       [] {
         std::string text = validBank().dump();
         // Starting at 2000 passes over the first entries. The expected offset comes from the same
         // search on the unbroken text, so it is where the "@" stands.
         return text.insert(text.find("\"prompt\"", 2000), "@");
       },
       {offsetFault(validBank().dump().find("\"prompt\"", 2000))},
       true},
      {"overlong and surrogate encodings",
       [] {
         Json b = validBank();
         entry(b, 7)["hintText"] = "Salt @BYTES@...";
         // E0 80 AF is an overlong form of "/" and ED A0 80 encodes the surrogate U+D800. Both
         // have properly shaped lead and continuation bytes, so a check of shape alone would let
         // them through.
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
      // Numbers past a double's range once stopped the game with the parser's error.
      {"a slot past a double's range",
       [] { return withMarked(7, "correctAnswer", "1e999"); },
       {"entry 7: correctAnswer is a number too large to read, allowed 1 to 4"}},
      {"a negative offset past a double's range",
       [] { return withMarked(9, "hintOffsetY", "-1E400"); },
       {"entry 9: hintOffsetY is a number too large to read, allowed -300 to 300"}},
      {"a number of 400 digits",
       [] { return withMarked(12, "number", std::string(400, '7')); },
       {"entry 12: number is a number too large to read, allowed 1 to 50", "entry 12: missing"}},
      {"a font size past a double's range in a list",
       [] { return withMarked(3, "promptFontSize", "[2e308]"); },
       {"entry 3: promptFontSize must be an integer"}},
      {"a huge number inside a text is only text",
       [] {
         // The same characters that are refused as a number elsewhere. Inside quotes they are
         // text, so the fault list is empty and the bank must be accepted.
         return mutated([](Json& b) { entry(b, 5)["prompt"] = "Was 1e999 the tour's crowd?"; });
       },
       {}},
      {"huge numbers beside a syntax error: the error, at its own offset",
       [] { return withMarked(2, "correctAnswer", "1e999").insert(0, "  ") + "}"; },
       {"bank: unparsable JSON at byte offset "},
       true},
  };
  for (const Rejection& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> faults;
    const auto bank = parseBank(c.bank(), faults);
    // A bank and new faults exclude each other: each case must give one or the other.
    EXPECT_EQ(bank.has_value(), c.faults.empty());
    if (c.prefixOnly) {
      // Text that does not parse has no entries to check, so the syntax error stands alone.
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_EQ(faults[0].substr(0, c.faults[0].size()), c.faults[0]) << faults[0];
      EXPECT_GT(faults[0].size(), c.faults[0].size()) << "the parser's reason is kept";
    } else {
      std::vector<std::string> want = c.faults;
      // Both lists are sorted because order is not at issue here; ListsEveryFaultOfABank compares
      // it.
      std::sort(want.begin(), want.end());
      std::sort(faults.begin(), faults.end());
      EXPECT_EQ(faults, want);
    }
  }
}

TEST(QuestionBankParse, AHintMayShareShortWordsWithItsAnswer) {
  // "The Lanterns", "A fishing boat": "the" and "a" give nothing away.
  std::vector<std::string> faults;
  EXPECT_TRUE(parseBank(mutated([](Json& b) {
                          entry(b, 6)["hintText"] = "Think of the 2016 tour...";
                          entry(b, 4)["hintText"] = "Ask a fan about Aksel...";
                          // Three shared answers are a fault, as the entry 30 case shows; two stay
                          // within the limit.
                          entry(b, 12)["answers"][0] = "Copper Sky Live";  // two shared
                        }),
                        faults))
      << faults.front();
}

TEST(QuestionBankParse, WordsThatNameNoOneAnswerAreFine) {
  std::vector<std::string> faults;
  // The counterpart of the "navy" case, where the word belongs to one answer alone and is
  // reported.
  EXPECT_TRUE(parseBank(mutated([](Json& b) {
                          // Two wrong answers end in "Bay": the word points at neither.
                          entry(b, 1)["hintText"] = "Not on a bay...";
                          // A single digit is too common to name the digit answers of 2 and 46.
                          entry(b, 5)["prompt"] =
                              "Which instrument did Kestrand learn first, at 6?";
                          // "Hall" alone names none of the halls of entry 25.
                          entry(b, 40)["hintText"] = "Given in a hall...";
                        }),
                        faults))
      << faults.front();
}

TEST(QuestionBankParse, CountsCharactersNotBytes) {
  // 148 characters, the typographic apostrophe taking three bytes of them.
  std::vector<std::string> faults;
  const auto bank = parseBank(mutated([](Json& b) {
                                // 8 + 1 + 138 + 1 makes 148 characters, the most a prompt may
                                // have. In bytes it is 8 + 3 + 138 + 1 = 150, which a limit
                                // counted in bytes would refuse.
                                entry(b, 7)["prompt"] =
                                    "Kestrand" + kApostrophe + std::string(138, 's') + "?";
                              }),
                              faults);
  ASSERT_TRUE(bank) << faults.front();
  EXPECT_EQ(bank->entry(7).prompt.size(), 150u);
}

TEST(QuestionBankParse, ListsEveryFaultOfABank) {
  // Four faults in four entries, so checking must go on after the first. Slot 1 is the right
  // answer of entry 3, and the portrait cycle gives entry 50 sorvel2.jpg.
  const std::string text = mutated([](Json& b) {
    entry(b, 3)["removedAnswer"] = 1;
    entry(b, 20)["hintText"] = "No dots";
    entry(b, 41).erase("answers");
    entry(b, 50)["portraitImage"] = "sorvel1.jpg";
  });
  std::vector<std::string> faults;
  EXPECT_FALSE(parseBank(text, faults));
  // Not sorted first, so this also fixes the order: by entry number.
  EXPECT_EQ(faults, (std::vector<std::string>{
                        "entry 3: removedAnswer is the same slot as correctAnswer (1)",
                        "entry 20: hintText does not end in \"...\"",
                        "entry 41: missing key \"answers\"",
                        "entry 50: portraitImage is \"sorvel1.jpg\", expected \"sorvel2.jpg\"",
                    }));
}

TEST(QuestionBankParse, ListsTheFirstHundredFaultsThenHowManyMore) {
  std::string text = "{\"questions\":[";
  for (int k = 0; k < 10000; ++k) text += k == 0 ? "{}" : ",{}";
  text += "]}";
  std::vector<std::string> faults = {"an earlier fault of the caller's"};
  EXPECT_FALSE(parseBank(text, faults));
  // The caller's own fault, the hundred listed and the closing line. The earlier fault takes up
  // none of the hundred.
  ASSERT_EQ(faults.size(), 1u + 100u + 1u);
  EXPECT_EQ(faults[1], "bank: 10000 entries, expected 50");
  EXPECT_EQ(faults[2], "entry 1: missing key \"number\"");
  // 11 missing keys in each entry, the count and the 50 missing numbers.
  EXPECT_EQ(faults.back(), "... and " + std::to_string(10000 * 11 + 1 + 50 - 100) + " more faults");
}

TEST(QuestionBankParse, ABankPastTheLimitIsRefusedUnread) {
  std::string text(builtInBankJson());
  // JSON allows white space after the last bracket, so padding brings the text to the limit
  // without changing the bank. The built-in text must be shorter than the limit, or the
  // subtraction wraps round.
  text.append(kMaxBankBytes - text.size(), ' ');
  std::vector<std::string> faults;
  EXPECT_TRUE(parseBank(text, faults)) << "at the limit: still a bank";
  // One byte over, 1048577, and the size is the only fault. The list was still empty, as the call
  // at the limit added nothing.
  text += ' ';
  EXPECT_FALSE(parseBank(text, faults));
  EXPECT_EQ(faults, std::vector<std::string>{"bank: 1048577 bytes, more than the 1048576 bytes a "
                                             "bank may hold"});
}

TEST(QuestionBankLoad, ReadsNoFurtherThanTheLimit) {
  std::vector<std::string> faults;
  // The device has no useful file size to ask for, so the limit has to hold while reading; the
  // fault therefore gives no byte count.
  EXPECT_FALSE(loadBankFile("/dev/zero", faults));  // endless: read up to the limit, no more
  EXPECT_EQ(faults, std::vector<std::string>{"bank: /dev/zero is more than the 1048576 bytes a "
                                             "bank may hold"});
}

TEST(QuestionBankLoad, ReportsAFileItCannotRead) {
  const auto missing = std::filesystem::path(KESTRAND_SOURCE_DIR) / "data" / "no-such-bank.json";
  std::vector<std::string> faults;
  EXPECT_FALSE(loadBankFile(missing, faults));
  // The ending is the system's own text for a missing file, so the fault carries the reason as
  // well as the path.
  EXPECT_EQ(faults, std::vector<std::string>{"bank: cannot read " + missing.string() +
                                             ": No such file or directory"});
}

}  // namespace
}  // namespace kestrand
