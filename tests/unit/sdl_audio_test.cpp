// Sound through SDL_mixer on the dummy driver: loading once, silence for what cannot load, the
// reserved channels kept for callers that name them, and the device opened only when wanted.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>

#include <SDL.h>

#include "runtime/engine.h"
#include "runtime/sdl/platform.h"

namespace {

namespace fs = std::filesystem;

// A mono 16-bit PCM WAV of `seconds` of a quiet square wave.
void writeWav(const fs::path& file, double seconds) {
  const std::uint32_t rate = 44100;
  const auto samples = static_cast<std::uint32_t>(rate * seconds);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + samples * 2);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out << "data";
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i)
    u16((i / 50) % 2 ? 800 : static_cast<std::uint16_t>(-800));
}

class SdlAudio : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    assets = fs::temp_directory_path() / ("kestrand_sdl_audio_" + std::to_string(seed()));
    fs::create_directories(assets);
    writeWav(assets / "tone.wav", 2.0);
    std::ofstream(assets / "broken.mp3") << "this is not a sound";
    openBefore = SDL_WasInit(SDL_INIT_AUDIO) != 0;  // left open by an earlier test
    rt::sdl::PlatformOptions options;
    options.headless = true;  // the dummy driver: a device that plays nothing but exists
    options.window = std::pair{50, 50};
    options.assetsDir = assets;
    std::string error;
    platform = rt::sdl::Platform::open(options, error);
    ASSERT_TRUE(platform) << error;
  }
  void TearDown() override {
    platform.reset();
    fs::remove_all(assets);
  }

  fs::path assets;
  bool openBefore = false;
  std::unique_ptr<rt::sdl::Platform> platform;
};

TEST_F(SdlAudio, ASoundLoadsOnceAndWhatCannotLoadIsSilenceNamedOnce) {
  rt::Audio& audio = platform->audio();
  testing::internal::CaptureStderr();
  const rt::SoundId tone = audio.load("tone.wav");
  const rt::SoundId again = audio.load("tone.wav");
  const rt::SoundId missing = audio.load("nothing.mp3");
  const rt::SoundId broken = audio.load("broken.mp3");
  audio.load("nothing.mp3");
  EXPECT_EQ(audio.play(broken), -1);  // decoded with the device open, here: silence
  EXPECT_EQ(audio.load("broken.mp3"), broken);
  EXPECT_EQ(audio.play(broken), -1);
  EXPECT_GE(audio.play(tone), rt::kReservedChannels);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(tone, rt::kNoSound);
  EXPECT_EQ(again, tone);
  EXPECT_EQ(missing, rt::kNoSound);
  EXPECT_NE(err.find("kestrand: missing sound nothing.mp3"), std::string::npos) << err;
  EXPECT_EQ(err.find("nothing.mp3"), err.rfind("nothing.mp3")) << err;
  EXPECT_NE(err.find("kestrand: missing sound broken.mp3"), std::string::npos) << err;
  EXPECT_EQ(err.find("kestrand: missing sound broken.mp3"),
            err.rfind("kestrand: missing sound broken.mp3"))
      << err;
  EXPECT_EQ(audio.play(missing), -1);
}

TEST_F(SdlAudio, AnyChannelNeverTakesAReservedOne) {
  rt::Audio& audio = platform->audio();
  const rt::SoundId tone = audio.load("tone.wav");
  ASSERT_NE(tone, rt::kNoSound);
  EXPECT_EQ(audio.play(tone, 16, 0, 1500), 16);
  std::set<int> used;
  // All still playing (two seconds each): every one needs a channel of its own.
  for (int i = 0; i < 15; ++i) {
    const int channel = audio.play(tone);
    EXPECT_GE(channel, rt::kReservedChannels);
    used.insert(channel);
  }
  EXPECT_EQ(used.size(), 15u);
  EXPECT_EQ(audio.play(tone), -1) << "32 channels, 17 reserved: the 16th free play finds none";
  audio.stop(-1);
  EXPECT_GE(audio.play(tone), rt::kReservedChannels);
}

// Start-up draws its first picture without waiting on the device: loading opens nothing, and
// the first sound wanted or a still moment on screen opens it.
struct Opening {
  std::string name;
  std::function<void(rt::sdl::Platform&, rt::SoundId)> opens;
};

class SdlAudioOpening : public SdlAudio, public testing::WithParamInterface<Opening> {};

TEST_P(SdlAudioOpening, TheDeviceOpensOnlyWhenWanted) {
  if (openBefore) GTEST_SKIP() << "an earlier test in this process left the device open";
  const rt::SoundId tone = platform->audio().load("tone.wav");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "opened before it was wanted";
  GetParam().opens(*platform, tone);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlAudioOpening,
    testing::Values(Opening{"ByTheFirstSoundWhichPlaysAtOnce",
                            [](rt::sdl::Platform& platform, rt::SoundId tone) {
                              EXPECT_GE(platform.audio().play(tone), rt::kReservedChannels);
                            }},
                    Opening{"ByADrawnScreenStandingStill",
                            [](rt::sdl::Platform& platform, rt::SoundId) {
                              rt::Engine engine(50, 50);
                              for (int i = 0; i < 3; ++i) {  // longer than a moment, all told
                                engine.markDirty();
                                platform.pumpEvents(engine, 60);
                              }
                              EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u)
                                  << "opened while the picture changes";
                              // The window's first events may end a wait early.
                              for (int i = 0; i < 10 && SDL_WasInit(SDL_INIT_AUDIO) == 0; ++i) {
                                engine.clearDirty();               // as a frame leaves it
                                platform.pumpEvents(engine, 200);  // wakes when it is time
                              }
                            }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
