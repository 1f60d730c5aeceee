// The fade's darkening against the exact rule, every byte at every opacity, over lengths that
// end inside a block and start at odd offsets; copied and in place.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/sdl/darken.h"

namespace {

TEST(SdlDarken, EveryByteAtEveryOpacityRoundsDownAsTheBlend) {
  std::vector<std::uint8_t> from(256 * 3 + 7);
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint8_t>(i * 151);
  std::vector<std::uint8_t> to(from.size() + 1);
  for (unsigned alpha = 0; alpha <= 255; ++alpha) {
    for (std::size_t offset : {0u, 1u, 5u}) {
      const std::size_t bytes = from.size() - offset;
      to.assign(to.size(), 0xAB);
      rt::sdl::darken(from.data() + offset, to.data(), bytes, static_cast<std::uint8_t>(alpha));
      for (std::size_t i = 0; i < bytes; ++i) {
        ASSERT_EQ(to[i], from[offset + i] * (255 - alpha) / 255)
            << "byte " << int(from[offset + i]) << " alpha " << alpha;
      }
      EXPECT_EQ(to[bytes], 0xAB) << "written past the end";
    }
  }
}

// In place, the bytes as they were kept beside: the darkened bytes as the rule has them, the
// kept ones the originals, nothing written past either.
TEST(SdlDarken, InPlaceKeepsTheOriginalsAndDarkensAsTheRule) {
  std::vector<std::uint8_t> from(256 * 3 + 7);
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint8_t>(i * 151 + 7);
  for (unsigned alpha = 0; alpha <= 255; ++alpha) {
    for (std::size_t offset : {0u, 3u}) {
      const std::size_t bytes = from.size() - offset;
      std::vector<std::uint8_t> pixels(from.begin() + static_cast<std::ptrdiff_t>(offset),
                                       from.end());
      pixels.push_back(0xCD);
      std::vector<std::uint8_t> kept(bytes + 1, 0xAB);
      rt::sdl::darkenKeeping(pixels.data(), kept.data(), bytes, static_cast<std::uint8_t>(alpha));
      for (std::size_t i = 0; i < bytes; ++i) {
        ASSERT_EQ(kept[i], from[offset + i]) << "byte " << i;
        ASSERT_EQ(pixels[i], from[offset + i] * (255 - alpha) / 255)
            << "byte " << int(from[offset + i]) << " alpha " << alpha;
      }
      EXPECT_EQ(kept[bytes], 0xAB) << "kept past the end";
      EXPECT_EQ(pixels[bytes], 0xCD) << "darkened past the end";
    }
  }
}

}  // namespace
