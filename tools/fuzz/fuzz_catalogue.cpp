// A catalogue's text: one whose every message translates to what it read, or a fault that prints
// as one clean line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/catalogue.h"
#include "tools/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto catalogue = rt::Catalogue::parsePo(text, error);
  if (catalogue) {
    for (const auto& [source, translation] : catalogue->messages()) {
      FUZZ_CHECK(!translation.empty());
      FUZZ_CHECK((*catalogue)(source) == translation);
    }
    FUZZ_CHECK(catalogue->size() == catalogue->messages().size());
    return 0;
  }
  FUZZ_CHECK(!error.empty());
  for (const char c : error) {
    const auto byte = static_cast<unsigned char>(c);
    FUZZ_CHECK(byte >= 0x20 && byte < 0x7f);
  }
  return 0;
}
