/*
 * Looks a question up by number, counting from one: number 1 reads index 0 and number 50 reads
 * index 49.
 */
#include "game/question_bank.h"

#include <cassert>
#include <utility>

namespace kestrand {

QuestionBank::QuestionBank(std::vector<QuestionEntry> entries) : entries_(std::move(entries)) {}

const QuestionEntry& QuestionBank::entry(int number) const {
  assert(number >= 1 && number <= kSize && entries_.size() == kSize);
  return entries_[static_cast<std::size_t>(number) - 1];
}

}  // namespace kestrand
