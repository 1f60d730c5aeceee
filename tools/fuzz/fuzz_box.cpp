// A box file's contents: a value in range that saves back to the same value, or a fault that
// prints as one clean line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/box_format.h"
#include "tools/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace box = rt::box_format;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const box::Reading reading = box::parse(text, "skips");
  if (reading.value) {
    FUZZ_CHECK(reading.fault.empty());
    FUZZ_CHECK(*reading.value >= box::kMinValue && *reading.value <= box::kMaxValue);
    const std::string saved = box::format("skips", *reading.value);
    FUZZ_CHECK(box::parse(saved, "skips").value == reading.value);
    for (const char c : reading.dropped) {
      const auto byte = static_cast<unsigned char>(c);
      FUZZ_CHECK(byte >= 0x20 && byte < 0x7f);
    }
    return 0;
  }
  FUZZ_CHECK(!reading.fault.empty());
  for (const char c : reading.fault) {
    const auto byte = static_cast<unsigned char>(c);
    FUZZ_CHECK(byte >= 0x20 && byte < 0x7f);
  }
  return 0;
}
