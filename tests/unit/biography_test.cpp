// The biography a fan reads (data/CANON.md, the web site's biography page) answers every question
// of the committed bank: each right answer stands in a passage about what its question asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/bank_data.h"
#include "game/bank_validator.h"

namespace kestrand {
namespace {

using Words = std::vector<std::string>;

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lower-cased runs of ASCII letters and digits.
Words wordsOf(const std::string& text) {
  Words words;
  std::string word;
  for (char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  return words;
}

// Sentences (up to a full stop or a semicolon), and each row of a table, as words.
std::vector<Words> passagesOf(const std::string& markdown) {
  std::vector<Words> passages;
  std::istringstream in(markdown);
  std::string line, paragraph;
  const auto close = [&] {
    std::size_t from = 0;
    for (std::size_t at = 0; at <= paragraph.size(); ++at) {
      const bool end =
          at == paragraph.size() || ((paragraph[at] == '.' || paragraph[at] == ';') &&
                                     (at + 1 == paragraph.size() || paragraph[at + 1] == ' '));
      if (!end) continue;
      if (Words words = wordsOf(paragraph.substr(from, at - from)); !words.empty()) {
        passages.push_back(std::move(words));
      }
      from = at + 1;
    }
    paragraph.clear();
  };
  while (std::getline(in, line)) {
    if (line.starts_with("|")) {
      close();
      if (line.find("---") == std::string::npos) passages.push_back(wordsOf(line));
    } else if (line.empty() || line.starts_with("#")) {
      close();
    } else {
      paragraph += line + " ";
    }
  }
  close();
  return passages;
}

bool holdsRun(const Words& passage, const Words& run) {
  return std::search(passage.begin(), passage.end(), run.begin(), run.end()) != passage.end();
}

bool holdsWord(const Words& passage, const std::string& word) {
  return std::any_of(passage.begin(), passage.end(), [&](const std::string& w) {
    return w == word || w + "s" == word || w == word + "s";
  });
}

// What an entry asks about: the longer words of its prompt and hint, less the ones every
// question has and the right answer's own.
std::set<std::string> keyTerms(const QuestionEntry& e) {
  static const std::set<std::string> kEveryQuestion = {
      "kestrand", "which", "what", "where", "when",  "does",  "have",  "with",
      "from",     "that",  "this", "name",  "there", "their", "every", "always"};
  const Words right = wordsOf(e.answers[e.correctAnswer - 1]);
  std::set<std::string> terms;
  for (const std::string& word : wordsOf(e.prompt + " " + e.hintText)) {
    if (word.size() >= 4 && !kEveryQuestion.contains(word) &&
        std::find(right.begin(), right.end(), word) == right.end()) {
      terms.insert(word);
    }
  }
  return terms;
}

// The entries whose right answer no passage of `biography` settles: a sentence holding the
// answer and two of the entry's terms, which tell that it is about this question.
std::vector<int> unsettled(const std::string& biography, const QuestionBank& bank) {
  const std::vector<Words> passages = passagesOf(biography);
  std::vector<int> found;
  for (int n = 1; n <= QuestionBank::kSize; ++n) {
    const QuestionEntry& e = bank.entry(n);
    const Words answer = wordsOf(e.answers[e.correctAnswer - 1]);
    const std::set<std::string> terms = keyTerms(e);
    const bool settled = std::any_of(passages.begin(), passages.end(), [&](const Words& passage) {
      return holdsRun(passage, answer) &&
             std::count_if(terms.begin(), terms.end(),
                           [&](const std::string& term) { return holdsWord(passage, term); }) >= 2;
    });
    if (!settled) found.push_back(n);
  }
  return found;
}

std::string committedBiography() {
  return readFile(std::filesystem::path(KESTRAND_SOURCE_DIR) / "data" / "CANON.md");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(Biography, SettlesTheRightAnswerOfEveryQuestion) {
  const std::string biography = committedBiography();
  EXPECT_TRUE(biography.starts_with("# Kestrand: a biography\n"));
  std::vector<std::string> faults;
  const auto bank = parseBank(builtInBankJson(), faults);
  ASSERT_TRUE(bank) << faults.front();
  EXPECT_EQ(unsettled(biography, *bank), std::vector<int>{});
}

TEST(Biography, AnAnswerMissingOrToldOnlyElsewhereSettlesNothing) {
  std::vector<std::string> faults;
  const auto bank = parseBank(builtInBankJson(), faults);
  ASSERT_TRUE(bank) << faults.front();
  // The home town left out where she is born; the cat renamed; the first instrument named only
  // beside the band's fiddle player, not where she learns it.
  std::string biography = replaced(committedBiography(), "in **Harrowby\nQuay**, a", "in a");
  biography = replaced(biography, "**Pepper**", "Biscuit");
  biography = replaced(biography, "He taught her the **fiddle** when", "He taught her music when");
  EXPECT_EQ(unsettled(biography, *bank), (std::vector<int>{1, 5, 16}));
}

}  // namespace
}  // namespace kestrand
