#include "runtime/sdl/large_buffers.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace rt::sdl {

#if defined(__GLIBC__)
namespace {

constexpr std::size_t kLarge = std::size_t{1} << 20;
// Text rasters of tens to hundreds of kilobytes come and go with every question: mapped on
// their own as well, each freed one is given back instead of leaving a hole in the heap (from
// 256 KB up only, twenty games left 3 MB of holes). Mesa's software GL takes blocks of just
// over 64 KB every frame: those stay in the heap, which reuses them without a system call.
constexpr int kMappedFrom = 72 << 10;

#if defined(MADV_HUGEPAGE)
// glibc maps a block this large on its own, so the advice covers that block alone.
void adviseHugePages(void* block, std::size_t size) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
  const std::uintptr_t end = (start + size) & ~(page - 1);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the page-aligned address is computed as a number
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void* SDLCALL allocate(std::size_t size) {
  void* block = std::malloc(size);
  if (block != nullptr && size >= kLarge) adviseHugePages(block, size);
  return block;
}

void* SDLCALL allocateZeroed(std::size_t count, std::size_t size) {
  void* block = std::calloc(count, size);
  // calloc has checked that count * size does not overflow.
  if (block != nullptr && count * size >= kLarge) adviseHugePages(block, count * size);
  return block;
}

void* SDLCALL reallocate(void* block, std::size_t size) {
  void* moved = std::realloc(block, size);
  if (moved != nullptr && size >= kLarge) adviseHugePages(moved, size);
  return moved;
}

void SDLCALL release(void* block) {
  std::free(block);
}
#endif

}  // namespace
#endif

void adviseLargeBuffer([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  if (block != nullptr && size >= kLarge) adviseHugePages(block, size);
#endif
}

void mapLargeBuffersOnTheirOwn() {
#if defined(__GLIBC__)
  // glibc would otherwise start keeping such buffers in its heap once one has been freed, and
  // the memory would stay taken.
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#if defined(MADV_HUGEPAGE)
  // NOTE: these only add advice to the C library's own allocator, so a block SDL took before
  // (or after another SDL_SetMemoryFunctions) is freed just the same.
  SDL_SetMemoryFunctions(allocate, allocateZeroed, reallocate, release);
#endif
#endif
}

}  // namespace rt::sdl
