// SDL's picture-sized buffers: each in a mapping of its own, advised for huge pages, and given
// back to the system when freed; small blocks stay in the C library's heap, unadvised.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "runtime/sdl/large_buffers.h"

namespace {

struct Mapping {
  std::uintptr_t begin = 0, end = 0;
  bool hugePages = false;  // advised: "hg" among its VmFlags
};

// The mapping of this process that holds `address`, as /proc/self/smaps describes it.
std::optional<Mapping> mappingOf(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::optional<Mapping> found;
  for (std::string line; std::getline(smaps, line);) {
    const auto dash = line.find('-');
    const auto space = line.find(' ');
    if (dash != std::string::npos && space != std::string::npos && dash < space &&
        line.find(':') > space) {  // a mapping's first line: "begin-end perms ..."
      if (found) return found;
      const std::uintptr_t begin = std::stoull(line.substr(0, dash), nullptr, 16);
      const std::uintptr_t end = std::stoull(line.substr(dash + 1, space - dash - 1), nullptr, 16);
      if (begin <= at && at < end) found = Mapping{begin, end, false};
    } else if (found && line.rfind("VmFlags:", 0) == 0) {
      std::istringstream flags(line.substr(8));
      for (std::string flag; flags >> flag;) found->hugePages |= flag == "hg";
    }
  }
  return found;
}

bool hugePagesOffered() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  return std::getline(mode, text) && text.find("[never]") == std::string::npos;
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;  // its allocator keeps freed blocks for a while and has heaps of its own
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

constexpr int kWidth = 1600, kHeight = 2846;  // the full-size art
constexpr std::size_t kPicture = std::size_t{kWidth} * kHeight * 4;

TEST(SdlLargeBuffers, EachPictureSizedBlockIsMappedAloneInHugePagesAndGivenBackWhenFreed) {
  if (sanitized()) GTEST_SKIP() << "the sanitizer's allocator decides where memory lies";
  if (!hugePagesOffered()) GTEST_SKIP() << "this system offers no huge pages";
  rt::sdl::mapLargeBuffersOnTheirOwn();
  SDL_Surface* surface = nullptr;
  struct Case {
    const char* how;
    std::function<void*()> take;
    std::function<void(void*)> give;
  };
  const Case cases[] = {
      {"SDL_malloc", [] { return SDL_malloc(kPicture); }, SDL_free},
      {"SDL_calloc", [] { return SDL_calloc(kHeight, std::size_t{kWidth} * 4); }, SDL_free},
      {"SDL_realloc grown", [] { return SDL_realloc(SDL_malloc(64), kPicture); }, SDL_free},
      {"a surface of the full-size art",
       [&] {
         surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
         return surface != nullptr ? surface->pixels : nullptr;
       },
       [&](void*) { SDL_FreeSurface(surface); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    void* block = c.take();
    ASSERT_NE(block, nullptr) << SDL_GetError();
    // Its middle: the first page, which holds the allocator's own record, is left as it is.
    const Uint8* middle = static_cast<const Uint8*>(block) + kPicture / 2;
    const auto mapping = mappingOf(middle);
    ASSERT_TRUE(mapping);
    EXPECT_TRUE(mapping->hugePages);
    EXPECT_LT(mapping->end - mapping->begin, kPicture + (std::size_t{1} << 20)) << "its own";
    c.give(block);
    EXPECT_FALSE(mappingOf(middle)) << "given back";
  }

  void* small = SDL_malloc(4096);
  ASSERT_NE(small, nullptr);
  const auto heap = mappingOf(small);
  ASSERT_TRUE(heap);
  EXPECT_FALSE(heap->hugePages) << "the heap is left as it is";
  SDL_free(small);
}

}  // namespace
