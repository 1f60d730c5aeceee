#include "runtime/random.h"

#include <utility>

namespace rt {
namespace {

std::uint64_t freshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Random::Random() : engine_(freshSeed()) {}

Random::Random(std::uint64_t seed) : engine_(seed) {}

int Random::range(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  // NOTE: std::uniform_int_distribution differs between standard libraries, so the mapping is
  // our own: draws below 2^64 mod span are rejected, leaving a whole number of copies of the
  // range, so `draw % span` is unbiased.
  const std::uint64_t rejectBelow = (0 - span) % span;
  std::uint64_t draw;
  do {
    draw = engine_();
  } while (draw < rejectBelow);
  return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
}

}  // namespace rt
