/*
 * Checks that the random source's range call keeps to its bounds, repeats for a seed, follows the
 * standard engine and spreads its values evenly. A small helper collects the draws for most tests.
 * Seeds are fixed wherever a particular sequence or spread matters, so those results do not vary
 * between runs.
 */
#include "runtime/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// The source is taken by reference, so each call continues its sequence instead of starting it
// over.
std::vector<int> draws(rt::Random& random, int count, int lo, int hi) {
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(random.range(lo, hi));
  return out;
}

TEST(RandomTest, StaysWithinTheClosedRange) {
  struct Range {
    int lo, hi;
  };
  rt::Random random(7);
  rt::Random unseeded;
  // The ranges include a single value and the full int span, whose 2^32 values do not fit in an
  // int.
  for (const Range r : {Range{1, 43}, Range{0, 1}, Range{-5, 5}, Range{9, 9}, Range{INT_MIN, -1},
                        Range{INT_MIN, INT_MAX}}) {
    for (rt::Random* source : {&random, &unseeded}) {
      for (const int v : draws(*source, 2000, r.lo, r.hi)) {
        ASSERT_GE(v, r.lo);
        ASSERT_LE(v, r.hi);
      }
    }
  }
  EXPECT_EQ(random.range(3, 3), 3);
  for (const int v : draws(random, 200, 10, 1)) {  // reversed bounds
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 10);
  }
}

TEST(RandomTest, ASeedGivesTheSameSequenceAndDifferentSeedsDiffer) {
  rt::Random a(42), b(42), c(43);
  const std::vector<int> first = draws(a, 100, 1, 1000);
  EXPECT_EQ(first, draws(b, 100, 1, 1000));
  EXPECT_NE(first, draws(c, 100, 1, 1000));
}

TEST(RandomTest, UsesTheStandardEngineWithNoLibraryDistribution) {
  // Over the full 32-bit span nothing is rejected, so each value is the engine's low 32 bits:
  // the same on every platform, since std::mt19937_64's output is fixed by the standard.
  rt::Random random(2024);
  std::mt19937_64 engine(2024);
  for (int i = 0; i < 100; ++i) {
    // Widening to 64 bits keeps the sum from overflowing: low 0 gives INT_MIN and 0xFFFFFFFF gives
    // INT_MAX.
    const auto low = static_cast<std::int64_t>(engine() & 0xFFFFFFFFu);
    ASSERT_EQ(random.range(INT_MIN, INT_MAX), INT_MIN + low);
  }
}

TEST(RandomTest, HitsEveryValueRoughlyEqually) {
  constexpr int kValues = 43;
  constexpr int kDraws = 43000;
  rt::Random random(12345);
  // One extra element lets values from 1 to 43 serve as indexes directly.
  std::vector<int> counts(kValues + 1, 0);
  for (const int v : draws(random, kDraws, 1, kValues)) ++counts[v];
  double chiSquare = 0;
  const double expected = static_cast<double>(kDraws) / kValues;
  for (int v = 1; v <= kValues; ++v) {
    EXPECT_GT(counts[v], 0) << v;
    // Each value is expected 1000 times, so a count of 1100 would add 100 * 100 / 1000 = 10.
    chiSquare += (counts[v] - expected) * (counts[v] - expected) / expected;
  }
  // 42 degrees of freedom: 76 is the 0.1% tail; a biased mapping lands far above.
  EXPECT_LT(chiSquare, 100.0);

  rt::Random few(99);
  std::vector<bool> seen(kValues + 1, false);
  for (const int v : draws(few, 3000, 1, kValues)) seen[v] = true;
  for (int v = 1; v <= kValues; ++v) EXPECT_TRUE(seen[v]) << v;
}

}  // namespace
