// The question bank's parser and validator: any bytes are a bank that keeps every invariant the
// screens rely on, or a refusal that names its faults in the house form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/bank_validator.h"
#include "tools/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> faults;
  const auto bank = kestrand::parseBank(text, faults);
  if (bank) {
    FUZZ_CHECK(faults.empty());
    for (int n = 1; n <= kestrand::QuestionBank::kSize; ++n) {
      const kestrand::QuestionEntry& entry = bank->entry(n);
      FUZZ_CHECK(entry.number == n);
      FUZZ_CHECK(entry.correctAnswer >= 1 && entry.correctAnswer <= 4);
      FUZZ_CHECK(entry.removedAnswer >= 1 && entry.removedAnswer <= 4);
      FUZZ_CHECK(entry.correctAnswer != entry.removedAnswer);
      for (const std::string& answer : entry.answers) FUZZ_CHECK(!answer.empty());
    }
    return 0;
  }
  FUZZ_CHECK(!faults.empty());
  FUZZ_CHECK(faults.size() <= 101);
  for (const std::string& fault : faults) {
    FUZZ_CHECK(fault.starts_with("entry ") || fault.starts_with("bank: ") ||
               fault.starts_with("... and "));
    // One line each, whatever the bank held.
    FUZZ_CHECK(fault.find('\n') == std::string::npos);
  }
  return 0;
}
