// The fade's darkening against the bare program's baked frame, in one run:
//
//   kestrand_darken_bench [WxH [ROUNDS [cold]]]
//
// "bare, baked" is what the software renderer does for the bare program's baked frame: a clear
// of the window, then its composed texture copied over it, by SDL's own fill and blit. "darken"
// is a steady fade frame (the kept picture darkened into the window), "darken keeping" a fade's
// first frame (the window darkened in place, its picture kept), each in every way this machine
// has. Each case has buffers of its own and runs a burst of
// frames at a time, as a fade does; rounds take the cases in turn so all meet the same load.
// The first frame of each burst, which finds the caches full of another case's buffers, is left
// out. Medians and p99 per case, and each p99 over the bare frame's.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/sdl/darken.h"

namespace {

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const double k = (static_cast<double>(v.size()) - 1) * p / 100;
  const auto low = static_cast<std::size_t>(k);
  const std::size_t high = std::min(low + 1, v.size() - 1);
  return v[low] + (v[high] - v[low]) * (k - static_cast<double>(low));
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A window-sized surface as SDL allocates the window's, holding a picture.
Surface picture(int width, int height) {
  Surface s{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888)};
  if (!s) {
    std::fprintf(stderr, "kestrand: %s\n", SDL_GetError());
    std::exit(1);
  }
  auto* bytes = static_cast<std::uint8_t*>(s->pixels);
  for (std::size_t i = 0; i < static_cast<std::size_t>(s->pitch) * height; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 151 + (i >> 12));
  }
  return s;
}

// A burst of frames on buffers of its own; the first frame is reported apart.
struct Case {
  std::string first, steady;  // names; the first frame is not reported if `first` is empty
  std::function<void(int frame, std::uint8_t alpha)> frame;
  std::vector<double> firstMs, steadyMs;
};

}  // namespace

int main(int argc, char** argv) {
  int width = 1080, height = 1920;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: kestrand_darken_bench [WxH [ROUNDS [cold]]]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 60;
  const bool cold = argc > 3 && std::string(argv[3]) == "cold";
  std::vector<std::uint8_t> other(cold ? std::size_t{96} << 20 : 0);
  constexpr int kBurst = 8;
  const std::size_t bytes = static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height);
  std::vector<Surface> owned;
  std::vector<Case> cases;
  {
    SDL_Surface* window = owned.emplace_back(picture(width, height)).get();
    SDL_Surface* texture = owned.emplace_back(picture(width, height)).get();
    SDL_SetSurfaceBlendMode(texture, SDL_BLENDMODE_NONE);
    cases.push_back({"",
                     "bare, baked (fill + blit)",
                     [window, texture](int, std::uint8_t) {
                       SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
                       SDL_BlitSurface(texture, nullptr, window, nullptr);
                     },
                     {},
                     {}});
  }
  for (const rt::sdl::DarkenWay& way : rt::sdl::darkenWays()) {
    auto* window = static_cast<std::uint8_t*>(owned.emplace_back(picture(width, height))->pixels);
    auto* copy = static_cast<std::uint8_t*>(owned.emplace_back(picture(width, height))->pixels);
    // The cost does not depend on the bytes, so each burst may start from the darkened window
    // the last one left.
    cases.push_back({std::string("first fade frame, ") + way.name,
                     std::string("steady fade frames, ") + way.name,
                     [&way, window, copy, bytes](int frame, std::uint8_t alpha) {
                       if (frame == 0) {
                         way.darkenKeeping(window, copy, bytes, alpha);
                       } else {
                         way.darken(copy, window, bytes, alpha);
                       }
                     },
                     {},
                     {}});
  }

  for (int round = 0; round < rounds; ++round) {
    for (std::size_t c = 0; c < cases.size(); ++c) {
      Case& one = cases[(c + static_cast<std::size_t>(round)) % cases.size()];
      for (int frame = 0; frame < kBurst; ++frame) {
        // A fade's opacities, rising frame by frame.
        const auto alpha = static_cast<std::uint8_t>(16 + frame * 28);
        for (std::size_t i = 0; i < other.size(); i += 64)
          other[i] = static_cast<std::uint8_t>(round);
        const auto start = std::chrono::steady_clock::now();
        one.frame(frame, alpha);
        const auto end = std::chrono::steady_clock::now();
        (frame == 0 ? one.firstMs : one.steadyMs)
            .push_back(std::chrono::duration<double, std::milli>(end - start).count());
      }
    }
  }
  const double bare = percentile(cases[0].steadyMs, 99);
  std::printf("%dx%d, %d rounds of %d frames\n  %-38s %9s %9s %10s\n", width, height, rounds,
              kBurst, "frames", "median", "p99", "p99/bare");
  const auto row = [bare](const std::string& name, const std::vector<double>& ms) {
    const double p99 = percentile(ms, 99);
    std::printf("  %-38s %7.3fms %7.3fms %9.2fx\n", name.c_str(), percentile(ms, 50), p99,
                p99 / bare);
  };
  for (const Case& one : cases) {
    if (!one.first.empty()) row(one.first, one.firstMs);
    row(one.steady, one.steadyMs);
  }
  return 0;
}
