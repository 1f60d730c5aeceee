// Reads a question bank from JSON and checks it against the invariants the question screens and
// lifelines rely on, naming every fault it finds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/bank_language.h"
#include "game/question_bank.h"

namespace kestrand {

// A bank of fifty questions is a few tens of kilobytes; anything past this is refused unread.
inline constexpr std::size_t kMaxBankBytes = 1024 * 1024;

// Parses and checks a bank. On any fault returns nullopt and appends every fault found to
// `faults`, each as "entry N: <what>" (N the position, or the entry's number where no position
// holds it) or "bank: <what>" for the file as a whole; past the first 100, one last line says
// "... and N more faults".
std::optional<QuestionBank> parseBank(std::string_view json, std::vector<std::string>& faults);
// The same for a bank in `language`, by its rules.
std::optional<QuestionBank> parseBank(std::string_view json, std::vector<std::string>& faults,
                                      const BankLanguage& language);
// Reads a file, then parseBank(); an unreadable file is the fault
// "bank: cannot read <path>: <why>".
std::optional<QuestionBank> loadBankFile(const std::filesystem::path& file,
                                         std::vector<std::string>& faults,
                                         const BankLanguage& language = englishBank());

}  // namespace kestrand
