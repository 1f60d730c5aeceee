#include "runtime/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "runtime/diag.h"

#ifdef __EMSCRIPTEN__
#include "runtime/web/browser.h"
#endif

namespace rt::sdl {
namespace {

constexpr int kChannels = 32;

}  // namespace

std::unique_ptr<Audio> MixerAudio::open(const AssetPaths& assets) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    diag(std::string("no sound device (") + SDL_GetError() + "); running silent");
    return std::make_unique<SilentAudio>();
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    diag(std::string("no sound device (") + Mix_GetError() + "); running silent");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentAudio>();
  }
  Mix_AllocateChannels(kChannels);
  // Mix_PlayChannel(-1) skips reserved channels, so a click never lands on a named one.
  Mix_ReserveChannels(kReservedChannels);
  return std::unique_ptr<Audio>(new MixerAudio(assets));
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundId MixerAudio::load(std::string_view file) {
  if (auto it = byName_.find(file); it != byName_.end()) return it->second;
  SoundId id = kNoSound;
  const std::filesystem::path path = assets_.resolve(file, false);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    diag("missing sound " + std::string(file));
  } else if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str()); chunk == nullptr) {
    diag("missing sound " + std::string(file) + ": " + Mix_GetError());
  } else {
    id = static_cast<SoundId>(chunks_.size());
    chunks_.push_back(chunk);
  }
  byName_.emplace(std::string(file), id);
  return id;
}

int MixerAudio::play(SoundId sound, int channel, int loops, int durationMs) {
  if (sound < 0 || static_cast<std::size_t>(sound) >= chunks_.size()) return -1;
  if (channel >= kChannels) return -1;
  if (durationMs == 0) return -1;  // SDL_mixer would take a zero limit as none
#ifdef __EMSCRIPTEN__
  web::soundWanted();
#endif
  return Mix_PlayChannelTimed(channel < 0 ? -1 : channel, chunks_[sound], loops,
                              durationMs < 0 ? -1 : durationMs);
}

void MixerAudio::setVolume(int channel, float volume) {
  Mix_Volume(channel,
             static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudio::fadeOut(int channel, int ms) {
  if (ms <= 0) {
    Mix_HaltChannel(channel);
  } else {
    Mix_FadeOutChannel(channel, ms);
  }
}

void MixerAudio::rewind(int) {}

void MixerAudio::stop(int channel) {
  Mix_HaltChannel(channel);
}

}  // namespace rt::sdl
