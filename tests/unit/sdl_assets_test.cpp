// The shipped assets: every image the screens name decodes, with an "@2x" twin of exactly twice
// its pixels, and both sounds decode.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/asset_paths.h"

namespace {

// Decodes the asset files straight from the source tree with SDL_image and SDL_mixer, without
// starting the game, so a missing, damaged or wrongly sized file fails under its own name. The
// path comes from the build, which makes the tests independent of the directory they run in.
// Images are checked in pairs and sounds by their playing time.
const std::filesystem::path kAssets = std::filesystem::path(KESTRAND_SOURCE_DIR) / "assets";

TEST(ShippedAssets, EveryImageDecodesWithATwiceAsLargeHighResolutionTwin) {
  ASSERT_NE(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), 0);
  const char* images[] = {"startPage.png", "title.png",         "start.png",   "email.png",
                          "text.png",      "review-button.png", "env1.jpg",    "sorvel1.jpg",
                          "sorvel2.jpg",   "sorvel3.jpg",       "sorvel4.jpg", "sorvel5.jpg",
                          "template.png",  "skips.png",         "removes.png", "hints.png",
                          "next1.png",     "check.png",         "cross.png",   "muted.png"};
  for (const char* name : images) {
    SDL_Surface* plain = IMG_Load((kAssets / name).c_str());
    SDL_Surface* twin = IMG_Load((kAssets / rt::highResName(name)).c_str());
    ASSERT_NE(plain, nullptr) << name << ": " << IMG_GetError();
    ASSERT_NE(twin, nullptr) << rt::highResName(name) << ": " << IMG_GetError();
    // Exactly double in both directions: an image of 100 by 40 needs a twin of 200 by 80.
    EXPECT_EQ(twin->w, plain->w * 2) << name;
    EXPECT_EQ(twin->h, plain->h * 2) << name;
    SDL_FreeSurface(plain);
    SDL_FreeSurface(twin);
  }
  IMG_Quit();
}

TEST(ShippedAssets, BothSoundsDecode) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // decoding needs no sound device
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  Mix_Init(MIX_INIT_MP3);
  // Opened before loading, because Mix_LoadWAV converts each sound to the format of the open
  // device.
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  struct Sound {
    const char* name;
    double minMs, maxMs;
  };
  for (const Sound& sound : {Sound{"click.mp3", 10, 100}, Sound{"cheers.mp3", 3500, 4600}}) {
    Mix_Chunk* chunk = Mix_LoadWAV((kAssets / sound.name).c_str());
    ASSERT_NE(chunk, nullptr) << sound.name << ": " << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Asks for the format actually in use, which the sizes below depend on.
    Mix_QuerySpec(&rate, &format, &channels);
    // alen is in bytes. With 16-bit stereo a frame takes 4 bytes, so 17640 bytes are 4410 frames,
    // or 100 ms at 44100 Hz.
    const double frames = chunk->alen / (SDL_AUDIO_BITSIZE(format) / 8.0 * channels);
    const double ms = frames * 1000 / rate;
    EXPECT_GE(ms, sound.minMs) << sound.name;
    EXPECT_LE(ms, sound.maxMs) << sound.name;
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_Quit();
}

}  // namespace
