// Sound on numbered channels. A sound that failed to load plays as silence.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace rt {

using SoundId = int;
inline constexpr SoundId kNoSound = -1;
inline constexpr int kAnyChannel = -1;
// Channels 0 to kReservedChannels - 1 are kept for callers that name them; kAnyChannel picks a
// free one above.
inline constexpr int kReservedChannels = 17;

class Audio {
 public:
  virtual ~Audio() = default;
  virtual SoundId load(std::string_view file) = 0;  // a plain file name in the assets folder
  // loops: extra repeats (0 plays once); durationMs < 0: no limit. Returns the channel or -1.
  virtual int play(SoundId sound, int channel = kAnyChannel, int loops = 0,
                   int durationMs = -1) = 0;
  virtual void setVolume(int channel, float volume) = 0;  // 0..1
  virtual void fadeOut(int channel, int ms) = 0;
  virtual void rewind(int channel) = 0;
  virtual void stop(int channel) = 0;

  // Muted, every channel is silent until unmuted, while everything plays on as before: the same
  // channels, volumes, limits and fades.
  void setMuted(bool muted) {
    const bool changed = muted != muted_;
    muted_ = muted;
    applyMute(muted);
    if (changed && muteListener_) muteListener_(muted);
  }
  bool muted() const { return muted_; }
  // Told of each change of the mute from now on; an empty function tells no one.
  void setMuteListener(std::function<void(bool muted)> listener) {
    muteListener_ = std::move(listener);
  }
  // Paused, nothing advances; resumed, each sound goes on from the same point, its limit and its
  // fade-out included.
  virtual void pauseAll() {}
  virtual void resumeAll() {}

 protected:
  virtual void applyMute(bool) {}

 private:
  bool muted_ = false;
  std::function<void(bool)> muteListener_;
};

// Silence: for runs without a sound device.
class SilentAudio final : public Audio {
 public:
  SoundId load(std::string_view) override { return kNoSound; }
  int play(SoundId, int, int, int) override { return -1; }
  void setVolume(int, float) override {}
  void fadeOut(int, int) override {}
  void rewind(int) override {}
  void stop(int) override {}
};

}  // namespace rt
