// One line of an automation script: parsed, or refused with a DriveError, never anything else;
// a point is always finite and within reach.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/drive/command.h"
#include "runtime/drive/drive_error.h"
#include "tools/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  try {
    const auto command = rt::drive::parseLine(line);
    if (!command) return 0;
    using Verb = rt::drive::Command::Verb;
    if (command->verb == Verb::Wait) {
      FUZZ_CHECK(std::isfinite(command->ms) && command->ms >= 0 && command->ms <= 3'600'000);
    }
    const rt::drive::Target& target = command->target;
    if (target.kind == rt::drive::Target::Kind::Point) {
      FUZZ_CHECK(std::isfinite(target.x) && std::isfinite(target.y));
      FUZZ_CHECK(std::abs(target.x) <= 1e6f && std::abs(target.y) <= 1e6f);
    } else if (command->verb == Verb::Tap || command->verb == Verb::Down ||
               command->verb == Verb::Up) {
      FUZZ_CHECK(!target.value.empty());
    }
  } catch (const rt::drive::DriveError&) {
  }
  return 0;
}
