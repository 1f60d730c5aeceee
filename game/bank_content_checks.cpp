#include "game/bank_content_checks.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace kestrand {
namespace {

// Too common to give an answer away: "A brass ship bell" is given away by "brass" or "bell".
constexpr std::array<std::string_view, 24> kStopWords = {
    "a",    "an",   "the", "of",  "and", "or",  "to", "in", "on",  "at", "by",   "for",
    "from", "with", "as",  "her", "his", "she", "he", "it", "its", "is", "into", "s"};

bool isStopWord(std::string_view word) {
  return std::find(kStopWords.begin(), kStopWords.end(), word) != kStopWords.end();
}

// "Lanterns" gives "lantern" away and the other way round.
std::string folded(std::string word) {
  // Both sides of a comparison are folded, so cutting "glass" to "glas" does no harm. Words of up
  // to three letters, such as "gas", keep their "s".
  if (word.size() > 3 && word.back() == 's') word.pop_back();
  return word;
}

// Runs of ASCII letters and digits, lower-cased; anything else (spaces, hyphens, the
// apostrophe's bytes) separates words.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                        (byte >= '0' && byte <= '9');
    if (letter) {
      word += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    } else if (!word.empty()) {
      // A moved-from string has no guaranteed content, so clear() is needed before the next word
      // is collected.
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string lowered(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

using Words = std::vector<std::string>;

Words foldedWords(const std::string& text) {
  Words words = wordsOf(text);
  for (std::string& word : words) word = folded(std::move(word));
  return words;
}

const std::string& rightAnswer(const QuestionEntry& e) {
  return e.answers[static_cast<std::size_t>(e.correctAnswer - 1)];
}

// A word of the right answer in `text` names it.
void checkGiveAway(int position, const QuestionEntry& e, const std::string& label,
                   const std::string& text, std::vector<std::pair<int, std::string>>& faults) {
  const Words words = foldedWords(text);
  const std::set<std::string> inText(words.begin(), words.end());
  for (const std::string& word : answerWords(rightAnswer(e))) {
    if (inText.contains(word)) {
      faults.emplace_back(position, label + " gives the right answer away: " + quoted(word) +
                                        " is a word of " + quoted(rightAnswer(e)));
      return;
    }
  }
}

// A hint word that only one wrong answer has points at it, or away from it, with no need of the
// canon (a word of the right answer is a give-away, reported as such).
void checkHintPointsAtOne(int position, const QuestionEntry& e,
                          std::vector<std::pair<int, std::string>>& faults) {
  const Words rightWords = answerWords(rightAnswer(e));
  std::set<std::string> seen;
  for (const std::string& word : foldedWords(e.hintText)) {
    if (isStopWord(word) || !seen.insert(word).second) continue;
    const std::string* only = nullptr;
    int count = 0;
    for (const std::string& answer : e.answers) {
      const Words words = answerWords(answer);
      if (std::find(words.begin(), words.end(), word) == words.end()) continue;
      only = &answer;
      ++count;
    }
    if (count != 1 || std::find(rightWords.begin(), rightWords.end(), word) != rightWords.end()) {
      continue;
    }
    faults.emplace_back(position, "hintText points at one answer: " + quoted(word) +
                                      " is a word of " + quoted(*only) + " alone");
  }
}

// How an answer is named in another text: its words, less function words at either end ("The
// Lanterns" is named by "lanterns"). Empty for an answer of single characters (a digit is too
// common to name anything).
Words nameOf(const std::string& answer) {
  Words words = foldedWords(answer);
  const auto content = [](const std::string& word) { return !isStopWord(word); };
  const auto first = std::find_if(words.begin(), words.end(), content);
  if (first == words.end()) return {};
  const auto last = std::find_if(words.rbegin(), words.rend(), content).base();
  Words name(first, last);
  if (std::all_of(name.begin(), name.end(), [](const std::string& w) { return w.size() == 1; })) {
    return {};
  }
  return name;
}

bool containsRun(const Words& text, const Words& run) {
  return !run.empty() &&
         std::search(text.begin(), text.end(), run.begin(), run.end()) != text.end();
}

// A prompt or hint that names an answer of another entry tells a reader which of that entry's
// answers is real, or rules one out.
void checkNamesAnother(const std::vector<QuestionEntry>& entries,
                       std::vector<std::pair<int, std::string>>& faults) {
  std::vector<std::array<Words, 4>> names;
  for (const QuestionEntry& e : entries) {
    std::array<Words, 4> own;
    for (std::size_t slot = 0; slot < own.size(); ++slot) own[slot] = nameOf(e.answers[slot]);
    names.push_back(std::move(own));
  }
  for (std::size_t p = 0; p < entries.size(); ++p) {
    const QuestionEntry& e = entries[p];
    for (const auto& [label, text] :
         {std::pair<std::string, const std::string*>{"prompt", &e.prompt},
          {"hintText", &e.hintText}}) {
      const Words words = foldedWords(*text);
      for (std::size_t other = 0; other < entries.size(); ++other) {
        if (other == p) continue;
        for (std::size_t slot = 0; slot < names[other].size(); ++slot) {
          if (!containsRun(words, names[other][slot])) continue;
          faults.emplace_back(static_cast<int>(p) + 1,
                              label + " names " + quoted(entries[other].answers[slot]) +
                                  ", an answer of entry " + std::to_string(other + 1));
        }
      }
    }
  }
}

void checkSharedAnswers(const std::vector<QuestionEntry>& entries,
                        std::vector<std::pair<int, std::string>>& faults) {
  std::vector<std::set<std::string>> sets;
  for (std::size_t position = 0; position < entries.size(); ++position) {
    const QuestionEntry& e = entries[position];
    std::set<std::string> own;
    // A set counts an answer repeated within the entry once, and keeps the sorted order that
    // set_intersection requires.
    for (const std::string& answer : e.answers) own.insert(lowered(answer));
    for (std::size_t earlier = 0; earlier < sets.size(); ++earlier) {
      std::vector<std::string> shared;
      std::set_intersection(own.begin(), own.end(), sets[earlier].begin(), sets[earlier].end(),
                            std::back_inserter(shared));
      // Two answers in common are allowed; the third makes a fault.
      if (shared.size() < 3) continue;
      std::string which;
      // Walks the entry's own answers instead of `shared`, so the message shows them in slot order
      // and with their original capitals.
      for (const std::string& answer : e.answers) {
        if (std::find(shared.begin(), shared.end(), lowered(answer)) == shared.end()) continue;
        which += (which.empty() ? "" : ", ") + quoted(answer);
      }
      faults.emplace_back(static_cast<int>(position) + 1,
                          "shares " + std::to_string(shared.size()) + " answers with entry " +
                              std::to_string(earlier + 1) + " (" + which + ")");
      // Only the first earlier entry that matches is named: if entries 3, 8 and 12 share their
      // answers, 8 and 12 each point to 3.
      break;
    }
    // Added after the comparisons, so an entry never meets itself, and sets[k] belongs to entry k
    // + 1.
    sets.push_back(std::move(own));
  }
}

}  // namespace

std::vector<std::string> answerWords(const std::string& answer) {
  std::vector<std::string> all = wordsOf(answer), kept;
  for (const std::string& word : all) {
    if (!isStopWord(word)) kept.push_back(folded(word));
  }
  // An answer made up of stop words only, such as "It Is", would otherwise give nothing to check
  // the hint against.
  if (kept.empty()) {
    for (const std::string& word : all) kept.push_back(folded(word));
  }
  return kept;
}

std::vector<std::pair<int, std::string>> contentFaults(const std::vector<QuestionEntry>& entries) {
  std::vector<std::pair<int, std::string>> faults;
  for (std::size_t p = 0; p < entries.size(); ++p) {
    const QuestionEntry& e = entries[p];
    if (e.correctAnswer < 1 || e.correctAnswer > 4) continue;
    const int position = static_cast<int>(p) + 1;
    checkGiveAway(position, e, "prompt", e.prompt, faults);
    checkGiveAway(position, e, "hintText", e.hintText, faults);
    checkHintPointsAtOne(position, e, faults);
  }
  checkNamesAnother(entries, faults);
  checkSharedAnswers(entries, faults);
  std::stable_sort(faults.begin(), faults.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return faults;
}

}  // namespace kestrand
