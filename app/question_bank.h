// The fifty questions of a game, read from JSON and checked against the invariants the question
// screens and lifelines rely on. The format is described in data/README.md.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrand {

struct QuestionEntry {
  int number = 0;
  std::string prompt;
  std::array<std::string, 4> answers;
  int correctAnswer = 0;  // slot 1..4
  int removedAnswer = 0;  // slot 1..4, never correctAnswer
  std::string hintText;
  std::string portraitImage;
  int promptFontSize = 0;
  std::array<int, 4> answerFontSizes{};
  int hintOffsetY = 0;
  bool discardResultsOnEntry = false;
};

class QuestionBank {
 public:
  static constexpr int kSize = 50;

  // Parses and checks a bank. On any fault returns nullopt and appends every fault found to
  // `faults`, each as "entry N: <what>" (N the position, or the entry's number where no position
  // holds it) or "bank: <what>" for the file as a whole.
  static std::optional<QuestionBank> parse(std::string_view json, std::vector<std::string>& faults);
  // Reads a file, then parse(); an unreadable file is the fault "bank: cannot read <path>: <why>".
  static std::optional<QuestionBank> load(const std::filesystem::path& file,
                                          std::vector<std::string>& faults);

  // `number` is 1..kSize.
  const QuestionEntry& entry(int number) const;

 private:
  QuestionBank() = default;

  std::vector<QuestionEntry> entries_;
};

}  // namespace kestrand
