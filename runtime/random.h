// Uniform random whole numbers; a seed gives the same sequence on every platform.
#pragma once

#include <cstdint>
#include <random>

namespace rt {

class Random {
 public:
  Random();  // seeded from std::random_device
  explicit Random(std::uint64_t seed);
  // Uniform over the closed range [lo, hi]; the bounds are swapped when hi < lo.
  int range(int lo, int hi);

 private:
  std::mt19937_64 engine_;
};

}  // namespace rt
