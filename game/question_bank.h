// The fifty questions of a game. Only the validator makes one, so every bank a screen sees has
// passed its checks. The format is described in data/README.md.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrand {

struct BankLanguage;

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

  // `number` is 1..kSize.
  const QuestionEntry& entry(int number) const;

 private:
  explicit QuestionBank(std::vector<QuestionEntry> entries);
  friend std::optional<QuestionBank> parseBank(std::string_view json,
                                               std::vector<std::string>& faults,
                                               const BankLanguage& language);

  std::vector<QuestionEntry> entries_;
};

}  // namespace kestrand
