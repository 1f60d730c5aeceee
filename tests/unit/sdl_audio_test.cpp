// Sound through SDL_mixer on the dummy driver: loading once, silence for what cannot load, and
// the reserved channels kept for callers that name them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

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
  audio.load("broken.mp3");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(tone, rt::kNoSound);
  EXPECT_EQ(again, tone);
  EXPECT_EQ(missing, rt::kNoSound);
  EXPECT_EQ(broken, rt::kNoSound);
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

}  // namespace
