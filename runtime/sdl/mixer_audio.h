// Sound through SDL_mixer: 32 channels, 0 to 16 kept for callers that name them.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/asset_paths.h"
#include "runtime/audio.h"

struct Mix_Chunk;

namespace rt::sdl {

class MixerAudio final : public Audio {
 public:
  // Opens the sound device; without one the game runs silent, which is said once on stderr.
  static std::unique_ptr<Audio> open(const AssetPaths& assets);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Each file is decoded once; a missing or undecodable one is kNoSound, named once on stderr.
  SoundId load(std::string_view file) override;
  int play(SoundId sound, int channel, int loops, int durationMs) override;
  void setVolume(int channel, float volume) override;
  void fadeOut(int channel, int ms) override;
  // Every play starts a sound from its beginning, and SDL_mixer cannot seek a playing one: a
  // rewind changes nothing (callers stop the channel right after).
  void rewind(int channel) override;
  void stop(int channel) override;
  void pauseAll() override;
  void resumeAll() override;

  // NOTE: fades count the sound mixed, not the wall clock as SDL_mixer's own do, so a fade that a
  // pause interrupts goes on from the same level.
  struct Fade {
    std::atomic<long long> framesLeft{0};
    long long frames = 1;
    int channels = 2;
    bool isFloat = false;
  };

 protected:
  void applyMute(bool muted) override;

 private:
  explicit MixerAudio(const AssetPaths& assets) : assets_(assets) {}

  const AssetPaths& assets_;
  std::array<Fade, 32> fades_;
  int rate_ = 44100, channels_ = 2;
  bool countedFades_ = false, floatSamples_ = false;
  std::vector<Mix_Chunk*> chunks_;
  std::map<std::string, SoundId, std::less<>> byName_;
};

}  // namespace rt::sdl
