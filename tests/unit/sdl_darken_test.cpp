// The fade's darkening against the exact rule, every byte at every opacity, in every way this
// machine has: lengths shorter than a vector, ending inside one, and starting at offsets that
// put the two buffers out of step with each other and with the 64-byte lines; copied and in
// place; nothing written outside the bytes asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/sdl/darken.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kGuard = 0xAB;
constexpr std::size_t kSlack = 80;  // guard bytes either side, more than a line

std::uint8_t rule(std::uint8_t byte, unsigned alpha) {
  return static_cast<std::uint8_t>(byte * (255 - alpha) / 255);
}

// Every byte value many times over, in an order that is not the bytes' own.
std::uint8_t patterned(std::size_t i) {
  return static_cast<std::uint8_t>(i * 151 + 7);
}

// Where each buffer starts past a 64-aligned base, and how many bytes.
struct Layout {
  std::size_t first, second, bytes;
};
// Empty, shorter than a vector, one line, a line and a bit, and long enough that a vector loop
// meets every byte value, each with the buffers in and out of step.
const Layout kLayouts[] = {
    {0, 0, 0},     {3, 0, 1},    {0, 0, 31},   {5, 9, 63},   {0, 0, 64},
    {0, 32, 65},   {1, 0, 129},  {0, 0, 1024}, {0, 17, 775}, {63, 1, 777},
    {32, 32, 900}, {7, 7, 1031}, {16, 48, 64}, {40, 0, 200}, {1, 1, 62},
};

// A buffer whose bytes from `offset` past a 64-aligned address are the caller's.
struct Placed {
  explicit Placed(std::size_t offset, std::size_t bytes)
      : storage(bytes + offset + 2 * kSlack + 64, kGuard) {
    const auto base = reinterpret_cast<std::uintptr_t>(storage.data()) + kSlack;
    start = (64 - base % 64) % 64 + kSlack + offset;
  }
  std::uint8_t* data() { return storage.data() + start; }
  // Bytes outside [start, start + bytes) other than the guard.
  std::size_t spoilt(std::size_t bytes) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < storage.size(); ++i) {
      if ((i < start || i >= start + bytes) && storage[i] != kGuard) ++n;
    }
    return n;
  }
  Bytes storage;
  std::size_t start;
};

TEST(SdlDarken, EveryWayDarkensEveryByteAtEveryOpacityAsTheRule) {
  for (const rt::sdl::DarkenWay& way : rt::sdl::darkenWays()) {
    for (const Layout& at : kLayouts) {
      SCOPED_TRACE(testing::Message() << way.name << ", from +" << at.first << ", to +" << at.second
                                      << ", " << at.bytes << " bytes");
      Placed from(at.first, at.bytes);
      for (std::size_t i = 0; i < at.bytes; ++i) from.data()[i] = patterned(i);
      for (unsigned alpha = 0; alpha <= 255; ++alpha) {
        Placed to(at.second, at.bytes);
        way.darken(from.data(), to.data(), at.bytes, static_cast<std::uint8_t>(alpha));
        for (std::size_t i = 0; i < at.bytes; ++i) {
          ASSERT_EQ(to.data()[i], rule(patterned(i), alpha))
              << "byte " << int(patterned(i)) << " at " << i << ", alpha " << alpha;
        }
        ASSERT_EQ(to.spoilt(at.bytes), 0u) << "written outside, alpha " << alpha;
        ASSERT_EQ(from.spoilt(at.bytes), 0u) << "source written, alpha " << alpha;
      }
    }
  }
}

TEST(SdlDarken, EveryWayInPlaceKeepsTheOriginalsAndDarkensAsTheRule) {
  for (const rt::sdl::DarkenWay& way : rt::sdl::darkenWays()) {
    for (const Layout& at : kLayouts) {
      SCOPED_TRACE(testing::Message() << way.name << ", pixels +" << at.first << ", kept +"
                                      << at.second << ", " << at.bytes << " bytes");
      for (unsigned alpha = 0; alpha <= 255; ++alpha) {
        Placed pixels(at.first, at.bytes), kept(at.second, at.bytes);
        for (std::size_t i = 0; i < at.bytes; ++i) pixels.data()[i] = patterned(i);
        way.darkenKeeping(pixels.data(), kept.data(), at.bytes, static_cast<std::uint8_t>(alpha));
        for (std::size_t i = 0; i < at.bytes; ++i) {
          ASSERT_EQ(kept.data()[i], patterned(i)) << "kept byte " << i << ", alpha " << alpha;
          ASSERT_EQ(pixels.data()[i], rule(patterned(i), alpha))
              << "byte " << int(patterned(i)) << " at " << i << ", alpha " << alpha;
        }
        ASSERT_EQ(pixels.spoilt(at.bytes), 0u) << "darkened outside, alpha " << alpha;
        ASSERT_EQ(kept.spoilt(at.bytes), 0u) << "kept outside, alpha " << alpha;
      }
    }
  }
}

// The way the painter gets for a whole window: large enough to go past the caches where the
// machine can, at an odd length and out of step.
TEST(SdlDarken, AWindowSizedDarkeningIsExact) {
  const std::size_t bytes = (std::size_t{1} << 21) + 37;
  Placed from(3, bytes);
  for (std::size_t i = 0; i < bytes; ++i) from.data()[i] = patterned(i);
  for (unsigned alpha : {0u, 1u, 77u, 128u, 254u, 255u}) {
    SCOPED_TRACE(testing::Message() << "alpha " << alpha);
    Bytes expected(bytes);
    for (std::size_t i = 0; i < bytes; ++i) expected[i] = rule(patterned(i), alpha);

    Placed to(40, bytes);
    rt::sdl::darken(from.data(), to.data(), bytes, static_cast<std::uint8_t>(alpha));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), to.data()));
    EXPECT_EQ(to.spoilt(bytes), 0u);

    Placed pixels(0, bytes), kept(21, bytes);
    std::copy(from.data(), from.data() + bytes, pixels.data());
    rt::sdl::darkenKeeping(pixels.data(), kept.data(), bytes, static_cast<std::uint8_t>(alpha));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pixels.data()));
    EXPECT_TRUE(std::equal(from.data(), from.data() + bytes, kept.data()));
    EXPECT_EQ(pixels.spoilt(bytes), 0u);
    EXPECT_EQ(kept.spoilt(bytes), 0u);
  }
}

}  // namespace
