#include "runtime/sdl/darken.h"

#include <cstring>
#include <vector>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KESTRAND_DARKEN_AVX2 1
#endif

namespace rt::sdl {
namespace {

using Byte = std::uint8_t;

// NOTE: a byte x darkened is x * keep / 255 rounded down, and that is x * m >> 16 for every byte
// with m = ceil(keep * 65536 / 255): m adds under 255/65536 to the quotient, and a quotient's
// fraction is a multiple of 1/255, so never within 1/255 below the next integer. One
// multiply-high per 16-bit lane. Nothing darkened (keep 255) would need m = 65536: a copy.
std::uint16_t multiplier(Byte alpha) {
  const unsigned keep = 255u - alpha;
  return static_cast<std::uint16_t>((keep * 65536u + 254u) / 255u);
}

// Spelt as the high half of a 16-bit product, which compilers make one vector multiply of.
inline Byte scaled(std::uint16_t x, std::uint16_t m) {
  return static_cast<Byte>(static_cast<std::uint16_t>((std::uint32_t{x} * m) >> 16));
}

// Fixed-size blocks, so the compiler makes vector code of them at -O2 too, on any target.
constexpr std::size_t kBlock = 32;

// Apart from where m is worked out, whose range the compiler would otherwise fold into the
// multiply, losing the 16-bit product it makes vector code of.
[[gnu::noinline]] void scaleBlocks(const Byte* __restrict from, Byte* __restrict to,
                                   std::size_t bytes, std::uint16_t m) {
  std::size_t i = 0;
  for (; i + kBlock <= bytes; i += kBlock) {
    for (std::size_t j = 0; j < kBlock; ++j) to[i + j] = scaled(from[i + j], m);
  }
  for (; i < bytes; ++i) to[i] = scaled(from[i], m);
}

[[gnu::noinline]] void scaleBlocksKeeping(Byte* __restrict pixels, Byte* __restrict kept,
                                          std::size_t bytes, std::uint16_t m) {
  std::size_t i = 0;
  for (; i + kBlock <= bytes; i += kBlock) {
    for (std::size_t j = 0; j < kBlock; ++j) {
      const Byte was = pixels[i + j];
      kept[i + j] = was;
      pixels[i + j] = scaled(was, m);
    }
  }
  for (; i < bytes; ++i) {
    kept[i] = pixels[i];
    pixels[i] = scaled(kept[i], m);
  }
}

void darkenPortable(const Byte* __restrict from, Byte* __restrict to, std::size_t bytes,
                    Byte alpha) {
  if (alpha == 0) {
    std::memcpy(to, from, bytes);
  } else {
    scaleBlocks(from, to, bytes, multiplier(alpha));
  }
}

void darkenKeepingPortable(Byte* __restrict pixels, Byte* __restrict kept, std::size_t bytes,
                           Byte alpha) {
  if (alpha == 0) {
    std::memcpy(kept, pixels, bytes);
  } else {
    scaleBlocksKeeping(pixels, kept, bytes, multiplier(alpha));
  }
}

#ifdef KESTRAND_DARKEN_AVX2
#define KESTRAND_AVX2 __attribute__((target("avx2")))

KESTRAND_AVX2 inline __m256i darken32(__m256i v, __m256i m) {
  const __m256i zero = _mm256_setzero_si256();
  // Unpacking and packing both work within each 128-bit half, so the bytes come back in order.
  const __m256i low = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(v, zero), m);
  const __m256i high = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(v, zero), m);
  return _mm256_packus_epi16(low, high);
}

// The bytes before the first 64-byte line of the buffer that may stream, whole lines, then
// what is left: only whole aligned lines go past the caches without a read-modify-write.
constexpr std::size_t kLine = 64;

// Sources are read ahead of the loop: a window's worth is rarely still in the caches when the
// next frame comes, and the hardware's own prefetching does not keep up with one core's loop.
constexpr std::size_t kAhead = 2048;

KESTRAND_AVX2 inline void readAhead(const Byte* p, std::size_t i, std::size_t bytes) {
  if (i + kAhead < bytes) _mm_prefetch(reinterpret_cast<const char*>(p + i + kAhead), _MM_HINT_NTA);
}

inline std::size_t headOf(const void* written, std::size_t bytes) {
  const std::size_t head = (kLine - reinterpret_cast<std::uintptr_t>(written) % kLine) % kLine;
  return head < bytes ? head : bytes;
}

// `kStream` writes the window past the caches: it is not read before the next frame.
template <bool kStream>
KESTRAND_AVX2 void darkenAvx2(const Byte* __restrict from, Byte* __restrict to, std::size_t bytes,
                              Byte alpha) {
  if (alpha == 0) {
    std::memcpy(to, from, bytes);
    return;
  }
  const std::uint16_t scalar = multiplier(alpha);
  const __m256i m = _mm256_set1_epi16(static_cast<short>(scalar));
  const std::size_t head = headOf(to, bytes);
  for (std::size_t i = 0; i < head; ++i) to[i] = scaled(from[i], scalar);
  std::size_t i = head;
  for (; i + kLine <= bytes; i += kLine) {
    readAhead(from, i, bytes);
    const __m256i a = darken32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)), m);
    const __m256i b =
        darken32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 32)), m);
    auto* line = reinterpret_cast<__m256i*>(to + i);
    if constexpr (kStream) {
      _mm256_stream_si256(line, a);
      _mm256_stream_si256(line + 1, b);
    } else {
      _mm256_store_si256(line, a);
      _mm256_store_si256(line + 1, b);
    }
  }
  if constexpr (kStream) _mm_sfence();  // streamed lines ordered before what follows
  for (; i < bytes; ++i) to[i] = scaled(from[i], scalar);
}

// In place, `kStream` writing the kept copy past the caches: the window's own lines were just
// read, so they are there to be written, and the copy is not read before the next frame.
template <bool kStream>
KESTRAND_AVX2 void darkenKeepingAvx2(Byte* __restrict pixels, Byte* __restrict kept,
                                     std::size_t bytes, Byte alpha) {
  if (alpha == 0) {
    std::memcpy(kept, pixels, bytes);
    return;
  }
  const std::uint16_t scalar = multiplier(alpha);
  const __m256i m = _mm256_set1_epi16(static_cast<short>(scalar));
  const auto one = [scalar](Byte* p, Byte* k) {
    *k = *p;
    *p = scaled(*k, scalar);
  };
  const std::size_t head = headOf(kept, bytes);
  for (std::size_t i = 0; i < head; ++i) one(pixels + i, kept + i);
  std::size_t i = head;
  for (; i + kLine <= bytes; i += kLine) {
    readAhead(pixels, i, bytes);
    auto* line = reinterpret_cast<__m256i*>(pixels + i);
    auto* keptLine = reinterpret_cast<__m256i*>(kept + i);
    const __m256i a = _mm256_loadu_si256(line);
    const __m256i b = _mm256_loadu_si256(line + 1);
    if constexpr (kStream) {
      _mm256_stream_si256(keptLine, a);
      _mm256_stream_si256(keptLine + 1, b);
    } else {
      _mm256_store_si256(keptLine, a);
      _mm256_store_si256(keptLine + 1, b);
    }
    _mm256_storeu_si256(line, darken32(a, m));
    _mm256_storeu_si256(line + 1, darken32(b, m));
  }
  if constexpr (kStream) _mm_sfence();
  for (; i < bytes; ++i) one(pixels + i, kept + i);
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}
#endif

constexpr DarkenWay kPortable{"portable", darkenPortable, darkenKeepingPortable};
#ifdef KESTRAND_DARKEN_AVX2
constexpr DarkenWay kAvx2{"avx2", darkenAvx2<false>, darkenKeepingAvx2<false>};
constexpr DarkenWay kAvx2Streamed{"avx2, streamed", darkenAvx2<true>, darkenKeepingAvx2<true>};
// A destination this large cannot stay in a core's own caches anyway.
constexpr std::size_t kStreamFrom = std::size_t{1} << 20;
#endif

const DarkenWay& wayFor(std::size_t bytes) {
#ifdef KESTRAND_DARKEN_AVX2
  if (hasAvx2()) return bytes >= kStreamFrom ? kAvx2Streamed : kAvx2;
#endif
  (void)bytes;
  return kPortable;
}

}  // namespace

void darken(const Byte* from, Byte* to, std::size_t bytes, Byte alpha) {
  wayFor(bytes).darken(from, to, bytes, alpha);
}

void darkenKeeping(Byte* pixels, Byte* kept, std::size_t bytes, Byte alpha) {
  wayFor(bytes).darkenKeeping(pixels, kept, bytes, alpha);
}

std::span<const DarkenWay> darkenWays() {
  static const std::vector<DarkenWay> ways = [] {
    std::vector<DarkenWay> all{kPortable};
#ifdef KESTRAND_DARKEN_AVX2
    if (hasAvx2()) all.insert(all.end(), {kAvx2, kAvx2Streamed});
#endif
    return all;
  }();
  return ways;
}

}  // namespace rt::sdl
