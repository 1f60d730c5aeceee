#include "runtime/sdl/mixer_library.h"

#include <SDL.h>

namespace rt::sdl {
namespace {

#if defined(__EMSCRIPTEN__) || defined(KESTRAND_MIXER_LINKED)
// Linked in: the browser build has no shared libraries.
MixerLibrary linked() {
  MixerLibrary library;
#define KESTRAND_MIXER_TAKE(name) library.name = &::name;
  KESTRAND_MIXER_FUNCTIONS(KESTRAND_MIXER_TAKE)
#undef KESTRAND_MIXER_TAKE
  return library;
}
#else
// The file names SDL_mixer 2 goes by, most specific first.
constexpr const char* kFiles[] = {
#if defined(_WIN32)
    "SDL2_mixer.dll",
#elif defined(__APPLE__)
    "libSDL2_mixer-2.0.0.dylib",
    "libSDL2_mixer.dylib",
#else
    "libSDL2_mixer-2.0.so.0",
    "libSDL2_mixer.so",
#endif
};

bool opened(MixerLibrary& library, std::string& error) {
  void* object = nullptr;
  for (const char* file : kFiles) {
    if ((object = SDL_LoadObject(file)) != nullptr) break;
  }
  if (object == nullptr) {
    error = std::string("SDL_mixer cannot be loaded: ") + SDL_GetError();
    return false;
  }
  bool all = true;
#define KESTRAND_MIXER_FIND(name)                                                      \
  library.name = reinterpret_cast<decltype(&::name)>(SDL_LoadFunction(object, #name)); \
  all = all && library.name != nullptr;
  KESTRAND_MIXER_FUNCTIONS(KESTRAND_MIXER_FIND)
#undef KESTRAND_MIXER_FIND
  if (!all) error = std::string("SDL_mixer lacks a function: ") + SDL_GetError();
  return all;  // the object stays loaded for the process either way, as a linked one would
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::load(std::string& error) {
#if defined(__EMSCRIPTEN__) || defined(KESTRAND_MIXER_LINKED)
  (void)error;
  static const MixerLibrary library = linked();
  return &library;
#else
  static MixerLibrary library;
  static std::string why;
  static const bool ok = opened(library, why);
  error = why;
  return ok ? &library : nullptr;
#endif
}

}  // namespace rt::sdl
