// Sound through SDL_mixer: 32 channels, 0 to 16 kept for callers that name them. The device
// opens, and what was loaded is decoded, when the platform finds a still moment or when a sound
// is first wanted, whichever comes first: start-up draws its first picture without waiting on it.
#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/asset_paths.h"
#include "runtime/audio.h"

struct Mix_Chunk;

namespace rt::sdl {

struct MixerLibrary;

class MixerAudio final : public Audio {
 public:
  explicit MixerAudio(const AssetPaths& assets) : assets_(assets) {}
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Opens the sound device, once, and decodes the sounds loaded so far; without a device the
  // game runs silent, which is said once on stderr.
  void open();
  bool opened() const { return device_ != Device::Closed; }
  // The sounds whose files had not arrived when they were to be decoded (a browser's later
  // files), decoded now where they are in.
  void decodeArrived();

  // A missing file is kNoSound, named once on stderr. Each file is decoded once, with the device
  // open; one that cannot be decoded is named then, once, and plays as silence.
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
  enum class Device { Closed, Open, Silent };
  struct Sound {
    std::string name;
    std::filesystem::path file;
    Mix_Chunk* chunk = nullptr;  // null: not decoded yet, or undecodable
    bool deferred = false;       // its file was not in yet: decoded once it is
  };
  void decode(Sound& sound);
  // The device open, opened now if it was not tried yet.
  bool ready() {
    if (device_ == Device::Closed) open();
    return device_ == Device::Open;
  }

  const AssetPaths& assets_;
  Device device_ = Device::Closed;
  const MixerLibrary* mix_ = nullptr;  // once the device is open
  std::array<Fade, 32> fades_;
  int rate_ = 44100, channels_ = 2;
  bool countedFades_ = false, floatSamples_ = false;
  std::vector<Sound> sounds_;
  std::map<std::string, SoundId, std::less<>> byName_;
};

}  // namespace rt::sdl
