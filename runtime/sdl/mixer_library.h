// SDL_mixer's functions, looked up when the sound device first opens. Linked with the program,
// SDL_mixer and the dozen codec libraries it brings would be loaded before the program starts,
// some 8 ms of every start-up, sound or not.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace rt::sdl {

// clang-format off
#define KESTRAND_MIXER_FUNCTIONS(X) \
  X(Mix_Init) \
  X(Mix_Quit) \
  X(Mix_OpenAudio) \
  X(Mix_QuerySpec) \
  X(Mix_AllocateChannels) \
  X(Mix_ReserveChannels) \
  X(Mix_MasterVolume) \
  X(Mix_Volume) \
  X(Mix_LoadWAV_RW) \
  X(Mix_FreeChunk) \
  X(Mix_PlayChannelTimed) \
  X(Mix_HaltChannel) \
  X(Mix_FadeOutChannel) \
  X(Mix_Playing) \
  X(Mix_Pause) \
  X(Mix_Resume) \
  X(Mix_RegisterEffect) \
  X(Mix_UnregisterEffect)
// clang-format on

struct MixerLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): `name` names a member
#define KESTRAND_MIXER_POINTER(name) decltype(&::name) name = nullptr;
  KESTRAND_MIXER_FUNCTIONS(KESTRAND_MIXER_POINTER)
#undef KESTRAND_MIXER_POINTER

  // The library, loaded on the first call; null, with `error` saying why, when it cannot be.
  static const MixerLibrary* load(std::string& error);
};

}  // namespace rt::sdl
