/*
 * Finds faults of meaning in a list of question entries: hints that use a word of their right
 * answer, and entries whose answers largely repeat an earlier entry's. Texts are reduced to
 * comparable forms first, words lower-cased and stripped of a plural "s", whole answers only
 * lower-cased. Both checks append position and message pairs to one list, which is sorted by
 * position at the end.
 */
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

void checkHint(int position, const QuestionEntry& e,
               std::vector<std::pair<int, std::string>>& faults) {
  // Without a valid slot there is no right answer to compare, and the index below would leave the
  // array.
  if (e.correctAnswer < 1 || e.correctAnswer > 4) return;
  const std::string& right = e.answers[static_cast<std::size_t>(e.correctAnswer - 1)];
  std::set<std::string> hint;
  for (const std::string& word : wordsOf(e.hintText)) hint.insert(folded(word));
  for (const std::string& word : answerWords(right)) {
    if (hint.contains(word)) {
      faults.emplace_back(position, "hintText gives the right answer away: " + quoted(word) +
                                        " is a word of " + quoted(right));
      // One fault per hint is enough, even when it uses several of the answer's words.
      return;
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
    checkHint(static_cast<int>(p) + 1, entries[p], faults);
  }
  checkSharedAnswers(entries, faults);
  // Hint faults were all added before shared-answer faults. The stable sort interleaves them by
  // position and keeps the hint fault first where an entry has both.
  std::stable_sort(faults.begin(), faults.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return faults;
}

}  // namespace kestrand
