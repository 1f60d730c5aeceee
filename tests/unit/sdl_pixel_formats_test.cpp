// A picture not reduced as it is decoded has its pixels converted straight into its texture:
// it draws the same whatever pixel format its file decodes to (a palette, a palette with a
// colour key, 24-bit PNG or JPEG pixels) as the same pixels saved as 32-bit RGBA, at its own
// size, magnified and fitted, over a background that shows any transparency.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <string>

#include "runtime/engine.h"
#include "runtime/sdl/platform.h"
#include "tests/support/sdl_canvas.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 61, kH = 47;  // odd sizes: rows that are not a multiple of anything

Uint8 detail(int x, int y, int k) {
  return static_cast<Uint8>((x * 37 + y * 11 + k * 71 + x * y) % 256);
}

SDL_Surface* palette(bool keyed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Color colors[256];
  for (int i = 0; i < 256; ++i) {
    colors[i] = {detail(i, 0, 0), detail(i, 1, 1), detail(i, 2, 2), 255};
  }
  if (keyed) colors[7].a = 0;  // saved as a transparent entry, read back as a colour key
  SDL_SetPaletteColors(s->format->palette, colors, 0, 256);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = detail(x, y, 3);
  }
  return s;
}

SDL_Surface* rgb() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      for (int k = 0; k < 3; ++k)
        static_cast<Uint8*>(s->pixels)[y * s->pitch + x * 3 + k] = detail(x, y, k);
    }
  }
  return s;
}

struct Source {
  std::string file;
  std::function<SDL_Surface*()> make;
  Uint32 decodesTo;  // so the case is what it says
  bool keyed = false;
};

const Source kSources[] = {
    {"palette.png", [] { return palette(false); }, SDL_PIXELFORMAT_INDEX8},
    {"keyed.png", [] { return palette(true); }, SDL_PIXELFORMAT_INDEX8, true},
    {"rgb.png", rgb, SDL_PIXELFORMAT_RGB24},
    {"photo.jpg", rgb, SDL_PIXELFORMAT_RGB24},
};

struct Draw {
  std::string name;
  std::function<void(rt::Group&, const std::string&)> add;
};

const Draw kDraws[] = {
    {"at its own size", [](rt::Group& g, const std::string& f) { g.addImage(f, 40, 30, kW, kH); }},
    {"magnified",
     [](rt::Group& g, const std::string& f) { g.addImage(f, 70, 60, 2 * kW, 2 * kH); }},
    {"fitted",
     [](rt::Group& g, const std::string& f) {
       g.addImage(f, 70, 60, 90, 110).fit = rt::ImageFit::Cover;
     }},
};

class SdlPixelFormats : public testing_support::SdlCanvasTest<SdlPixelFormats> {
 public:
  static inline const testing_support::FontPatterns kFonts{};

 protected:
  static void SetUpTestSuite() {
    makeAssets("kestrand_sdl_formats");
    for (const Source& source : kSources) {
      const fs::path file = assets() / source.file;
      SDL_Surface* made = source.make();
      ASSERT_NE(made, nullptr);
      const int saved = file.extension() == ".jpg" ? IMG_SaveJPG(made, file.c_str(), 90)
                                                   : IMG_SavePNG(made, file.c_str());
      SDL_FreeSurface(made);
      ASSERT_EQ(saved, 0) << IMG_GetError();
      // The reference: the decoded pixels as SDL converts them, saved as 32-bit RGBA.
      SDL_Surface* decoded = IMG_Load(file.c_str());
      ASSERT_NE(decoded, nullptr) << IMG_GetError();
      SDL_Surface* wide = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
      ASSERT_NE(wide, nullptr);
      ASSERT_EQ(IMG_SavePNG(wide, (assets() / ("ref-" + source.file + ".png")).c_str()), 0);
      SDL_FreeSurface(wide);
      SDL_FreeSurface(decoded);
    }
  }

  rt::sdl::Frame drawn(const std::string& file, const Draw& draw) {
    open(140, 120, 140, 120);
    layer().addRoundRect(70, 60, 140, 120, 0, {0.2f, 0.6f, 0.9f, 1});  // shows any alpha
    draw.add(layer(), file);
    return shot();
  }
};

TEST_F(SdlPixelFormats, EveryFormatDrawsAsItsPixelsIn32BitRgba) {
  for (const Source& source : kSources) {
    SDL_Surface* decoded = IMG_Load((assets() / source.file).c_str());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->format->format, source.decodesTo) << source.file;
    EXPECT_EQ(SDL_HasColorKey(decoded) == SDL_TRUE, source.keyed) << source.file;
    SDL_FreeSurface(decoded);
    for (const Draw& draw : kDraws) {
      SCOPED_TRACE(source.file + ", " + draw.name);
      const rt::sdl::Frame got = drawn(source.file, draw);
      const rt::sdl::Frame want = drawn("ref-" + source.file + ".png", draw);
      ASSERT_FALSE(want.rgb.empty());
      EXPECT_TRUE(got.rgb == want.rgb);
    }
  }
}

}  // namespace
