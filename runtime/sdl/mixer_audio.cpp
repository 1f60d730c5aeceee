#include "runtime/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "runtime/diag.h"
#include "runtime/sdl/mixer_library.h"

#ifdef __EMSCRIPTEN__
#include "runtime/web/browser.h"
#endif

namespace rt::sdl {
namespace {

constexpr int kChannels = 32;

// The fade's gain falls linearly with every frame mixed; once it is spent the sound goes on
// silent to its end. Runs on the audio thread, for 16-bit or float samples.
void SDLCALL fadeEffect(int, void* stream, int length, void* data) {
  auto& fade = *static_cast<MixerAudio::Fade*>(data);
  const int sampleBytes = fade.isFloat ? 4 : 2;
  const long long frames = length / (sampleBytes * fade.channels);
  long long left = fade.framesLeft.load();
  for (long long f = 0; f < frames; ++f) {
    const float gain = left > 0 ? static_cast<float>(left) / static_cast<float>(fade.frames) : 0;
    if (left > 0) --left;
    for (long long i = f * fade.channels; i < (f + 1) * fade.channels; ++i) {
      if (fade.isFloat) {
        static_cast<float*>(stream)[i] *= gain;
      } else {
        auto& sample = static_cast<Sint16*>(stream)[i];
        sample = static_cast<Sint16>(static_cast<float>(sample) * gain);
      }
    }
  }
  fade.framesLeft.store(left);
}

}  // namespace

void MixerAudio::open() {
  if (device_ != Device::Closed) return;
  device_ = Device::Silent;
  std::string error;
  mix_ = MixerLibrary::load(error);
  if (mix_ == nullptr) {
    diag("no sound (" + error + "); running silent");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    diag(std::string("no sound device (") + SDL_GetError() + "); running silent");
    return;
  }
  mix_->Mix_Init(MIX_INIT_MP3);
  if (mix_->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    diag(std::string("no sound device (") + SDL_GetError() + "); running silent");
    mix_->Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  device_ = Device::Open;
  mix_->Mix_AllocateChannels(kChannels);
  mix_->Mix_MasterVolume(muted() ? 0 : MIX_MAX_VOLUME);
  // Mix_PlayChannel(-1) skips reserved channels, so a click never lands on a named one.
  mix_->Mix_ReserveChannels(kReservedChannels);
  Uint16 format = 0;
  if (mix_->Mix_QuerySpec(&rate_, &format, &channels_) != 0) {
    countedFades_ = (format == AUDIO_S16SYS || format == AUDIO_F32SYS) && channels_ > 0;
    floatSamples_ = format == AUDIO_F32SYS;
  }
  for (Sound& sound : sounds_) decode(sound);
}

// NOTE: closing the device joins SDL's audio thread, which first sleeps out twice its buffer
// (some 50 ms, every time the game quits). Silenced, the device is left open for the process's
// end instead; opening the platform again takes it up as it is.
MixerAudio::~MixerAudio() {
  if (device_ != Device::Open) return;
  mix_->Mix_HaltChannel(-1);
  for (Sound& sound : sounds_) {
    if (sound.chunk != nullptr) mix_->Mix_FreeChunk(sound.chunk);
  }
}

SoundId MixerAudio::load(std::string_view file) {
  if (auto it = byName_.find(file); it != byName_.end()) return it->second;
  SoundId id = kNoSound;
  const std::filesystem::path path = assets_.resolve(file, false);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    diag("missing sound " + std::string(file));
  } else {
    id = static_cast<SoundId>(sounds_.size());
    sounds_.push_back({std::string(file), path, nullptr});
    if (device_ == Device::Open) decode(sounds_.back());
  }
  byName_.emplace(std::string(file), id);
  return id;
}

void MixerAudio::decode(Sound& sound) {
#ifdef __EMSCRIPTEN__
  sound.deferred = !web::fileIn(sound.file.string());
  if (sound.deferred) return;
#endif
  sound.chunk = mix_->Mix_LoadWAV_RW(SDL_RWFromFile(sound.file.c_str(), "rb"), 1);
  if (sound.chunk == nullptr) diag("missing sound " + sound.name + ": " + SDL_GetError());
}

void MixerAudio::decodeArrived() {
  if (device_ != Device::Open) return;
  for (Sound& sound : sounds_) {
    if (sound.deferred) decode(sound);
  }
}

int MixerAudio::play(SoundId sound, int channel, int loops, int durationMs) {
  if (sound < 0 || static_cast<std::size_t>(sound) >= sounds_.size() || !ready()) return -1;
  Sound& wanted = sounds_[static_cast<std::size_t>(sound)];
#ifdef __EMSCRIPTEN__
  if (wanted.deferred) {
    web::awaitFile(wanted.file.string());
    decode(wanted);
  }
#endif
  Mix_Chunk* chunk = wanted.chunk;
  if (chunk == nullptr) return -1;
  if (channel >= kChannels) return -1;
  if (durationMs == 0) return -1;  // SDL_mixer would take a zero limit as none
#ifdef __EMSCRIPTEN__
  web::soundWanted();
#endif
  return mix_->Mix_PlayChannelTimed(channel < 0 ? -1 : channel, chunk, loops,
                                    durationMs < 0 ? -1 : durationMs);
}

void MixerAudio::setVolume(int channel, float volume) {
  if (!ready()) return;
  mix_->Mix_Volume(channel,
                   static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudio::fadeOut(int channel, int ms) {
  if (device_ != Device::Open) return;  // nothing plays yet
  if (ms <= 0) {
    mix_->Mix_HaltChannel(channel);
    return;
  }
  if (!countedFades_ || channel < 0 || channel >= kChannels) {
    mix_->Mix_FadeOutChannel(channel, ms);
    return;
  }
  if (mix_->Mix_Playing(channel) == 0) return;
  Fade& fade = fades_[static_cast<std::size_t>(channel)];
  mix_->Mix_UnregisterEffect(channel, fadeEffect);  // a fade under way gives way to the new one
  fade.frames = std::max(1LL, static_cast<long long>(rate_) * ms / 1000);
  fade.channels = channels_;
  fade.isFloat = floatSamples_;
  fade.framesLeft.store(fade.frames);
  mix_->Mix_RegisterEffect(channel, fadeEffect, nullptr, &fade);
}

void MixerAudio::pauseAll() {
  if (device_ == Device::Open) mix_->Mix_Pause(-1);
}

void MixerAudio::resumeAll() {
  if (device_ == Device::Open) mix_->Mix_Resume(-1);
}

void MixerAudio::applyMute(bool muted) {
  if (device_ == Device::Open) mix_->Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void MixerAudio::rewind(int) {}

void MixerAudio::stop(int channel) {
  if (device_ == Device::Open) mix_->Mix_HaltChannel(channel);
}

}  // namespace rt::sdl
