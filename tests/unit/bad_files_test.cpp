// Damaged files, thousands of them: a question bank or a counter box with random bytes flipped,
// dropped, added or cut off is either read correctly or refused with its faults named; it never
// crashes the game.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/bank_data.h"
#include "game/bank_validator.h"
#include "runtime/box_store.h"
#include "tests/support/temp_dir.h"

namespace {

// Applies one to four random edits. The loop also ends once the text is empty, because size() - 1
// would then wrap round to a huge index. The range is rebuilt for each edit since the length
// changes; a cut keeps at most size - 1 bytes, so it does shorten the text.
std::string mutate(std::string text, std::mt19937& rng) {
  std::uniform_int_distribution<int> kind(0, 3), byte(0, 255), edits(1, 4);
  for (int n = edits(rng); n > 0 && !text.empty(); --n) {
    std::uniform_int_distribution<std::size_t> at(0, text.size() - 1);
    switch (kind(rng)) {
      case 0:
        text[at(rng)] = static_cast<char>(byte(rng));
        break;
      case 1:
        text.erase(at(rng), 1);
        break;
      case 2:
        text.insert(at(rng), 1, static_cast<char>(byte(rng)));
        break;
      default:
        text.resize(at(rng));
        break;
    }
  }
  return text;
}

TEST(BadFiles, ADamagedBankIsReadOrRefusedWithItsFaults) {
  // A fixed seed repeats the same damage on each run with the same standard library, so a failing
  // round can be replayed.
  std::mt19937 rng(7);
  const std::string good(kestrand::builtInBankJson());
  int refused = 0;
  for (int round = 0; round < 1500; ++round) {
    std::vector<std::string> faults;
    auto bank = kestrand::parseBank(mutate(good, rng), faults);
    // Some damage leaves a valid bank, for instance a replaced letter inside a prompt, so both
    // outcomes are accepted and each is checked for its own promises.
    if (bank) {
      EXPECT_TRUE(faults.empty());
      for (int n = 1; n <= kestrand::QuestionBank::kSize; ++n) {
        const auto& entry = bank->entry(n);
        ASSERT_EQ(entry.number, n);
        ASSERT_NE(entry.correctAnswer, entry.removedAnswer);
      }
    } else {
      ASSERT_FALSE(faults.empty()) << "refused without saying why";
      for (const auto& fault : faults) {
        ASSERT_TRUE(fault.rfind("entry ", 0) == 0 || fault.rfind("bank: ", 0) == 0 ||
                    fault.rfind("... and ", 0) == 0)
            << fault;
      }
      ++refused;
    }
  }
  // Without this floor a parser that accepted nearly everything could pass: over 1000 of the 1500
  // rounds must end in a refusal.
  EXPECT_GT(refused, 1000) << "most damage is caught";
}

TEST(BadFiles, ADamagedBoxReadsAsAValidCounterOrAsAbsent) {
  std::mt19937 rng(11);
  const testing_support::TempDir dir("kestrand-bad-boxes");
  const std::string good = "{\"skips\":1234}\n";
  for (int round = 0; round < 1500; ++round) {
    // The unnamed stream closes at the end of this statement, so the whole file is written before
    // the store opens it.
    std::ofstream(dir.path() / "skips.json", std::ios::binary) << mutate(good, rng);
    testing::internal::CaptureStderr();
    rt::BoxStore store(dir.path());
    const auto value = store.open("skips").get();
    testing::internal::GetCapturedStderr();
    // A changed digit can still give a good counter, such as 1934 for 1234, so only the range is
    // checked and not the number itself.
    if (value) {
      ASSERT_GE(*value, 0);
      ASSERT_LE(*value, 2147483647);
    }
  }
}

}  // namespace
