// Checks of a bank's texts that its format cannot express: no prompt or hint gives a right answer
// away, its own or another entry's, or points at one answer by its words, and no two questions
// offer nearly the same choice.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/question_bank.h"

namespace kestrand {

// The words a hint may not use: those of the right answer, lower-cased, without short function
// words ("the", "of", "her" ...) unless the answer has no other word, a plural "s" folded.
std::vector<std::string> answerWords(const std::string& answer);

// Each fault as (position from 1, what), in bank order: a prompt or hint that uses a word of its
// right answer; a hint word found in exactly one wrong answer; a prompt or hint naming an answer
// of another entry; an entry sharing three or more of its four answers with an earlier one.
std::vector<std::pair<int, std::string>> contentFaults(const std::vector<QuestionEntry>& entries);

}  // namespace kestrand
