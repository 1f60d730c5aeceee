// The desktop's side of the Platform: a window of its own, SDL's own waits, and the work done
// ahead while the picture stands still.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "runtime/diag.h"
#include "runtime/sdl/platform_state.h"
#include "runtime/sdl/window_size.h"

namespace rt::sdl {
namespace {

// Once a screen has stood still this long the sound device opens and the decoding ahead starts.
constexpr double kWarmAfterMs = 150;
// A step of a rehearsal takes a few milliseconds at most; one is begun only with that much of
// the wait left, and one waiting on the decoding ahead looks again this often.
constexpr double kRehearsalStepMs = 4;
constexpr double kRehearsalPollMs = 5;

}  // namespace

std::pair<int, int> Platform::State::defaultWindow(const PlatformOptions& options) {
  if (options.headless) return {1080, 1920};
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return defaultWindowSize(0, 0);
  return defaultWindowSize(usable.w, usable.h);
}

// GL may draw unless software is chosen, by name or by SDL_RENDER_DRIVER; with "auto" a
// headless run draws in software.
Uint32 Platform::State::windowFlags(const PlatformOptions& options) {
  const char* asked = std::getenv("SDL_RENDER_DRIVER");
  const bool gl = options.renderer != "auto" ? options.renderer != "software"
                  : asked != nullptr         ? SDL_strcasecmp(asked, "software") != 0
                                             : !options.headless;
  return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gl ? SDL_WINDOW_OPENGL : 0);
}

// NOTE: players draw with a GPU, so "auto" asks for an accelerated renderer first; software is
// the fallback where none works (no GL, a broken driver). Headless runs keep software, whose
// pictures do not depend on the machine's GL.
Owned<SDL_Renderer> Platform::State::makeRenderer(SDL_Window* window,
                                                  const PlatformOptions& options) {
  if (options.renderer != "auto") {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, options.renderer.c_str(), SDL_HINT_OVERRIDE);
  }
  if (options.renderer != "auto" || std::getenv("SDL_RENDER_DRIVER") != nullptr) {
    return Owned<SDL_Renderer>{SDL_CreateRenderer(window, -1, 0)};  // SDL's hint chooses
  }
  Owned<SDL_Renderer> renderer;
  if (!options.headless) renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  return renderer;
}

void Platform::State::opened() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  sleepsUntilEvents = driver != "offscreen" && driver != "dummy";
}

bool Platform::State::dropped(const SDL_Event&) {
  return false;
}

// Steps of the work ahead until input arrives, the wait would end (`until`, on nowMs's
// clock, unless `endless`) or nothing is left: first for the picture on show, which a touch
// changes before the coming screen comes, then the rehearsal's. True when it waits on
// something else.
bool Platform::State::rehearseUntil(const Group& root, double until, bool endless) {
  for (;;) {
    SDL_PumpEvents();
    // Any event but the marker SDL's polling leaves behind.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) == SDL_TRUE ||
        SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT) == SDL_TRUE) {
      return false;
    }
    if (!endless && nowMs() + kRehearsalStepMs > until) return false;
    if (painter->stepAhead(root, !rehearsal->pending())) continue;
    if (!rehearsal->pending()) return false;
    switch (rehearsal->step()) {
      case Rehearsal::Step::Worked:
        continue;
      case Rehearsal::Step::Waiting:
        return true;
      case Rehearsal::Step::Done:
        return false;
    }
  }
}

// SDL sleeps until an event arrives only on drivers with a window system; on the offscreen
// one its wait polls every millisecond, 2% of a core on a still screen. Only signals (quit)
// arrive there, so a look ten times a second will do.
int Platform::State::wait(SDL_Event& event, double timeoutMs) {
  if (sleepsUntilEvents) {
    return timeoutMs < 0 ? SDL_WaitEvent(&event)
                         : SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(timeoutMs)));
  }
  const Uint64 start = SDL_GetTicks64();
  for (;;) {
    Uint64 step = 100;
    if (timeoutMs >= 0) {
      const Uint64 elapsed = SDL_GetTicks64() - start;
      const auto limit = static_cast<Uint64>(std::ceil(timeoutMs));
      if (elapsed >= limit) return 0;
      step = std::min<Uint64>(step, limit - elapsed);
    }
    SDL_Delay(static_cast<Uint32>(step));
    if (SDL_PollEvent(&event) != 0) return 1;
  }
}

Platform::~Platform() = default;

void Platform::letPageRun() {}

bool Platform::openUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  diag("cannot open " + url + ": " + SDL_GetError());
  return false;
}

std::unique_ptr<Platform::Mirror> Platform::mirror(Engine&, KeyFocus&) {
  return nullptr;
}

double Platform::earlyWakeMs() const {
  return Backend::earlyWakeMs();
}

bool Platform::pumpEvents(Engine& engine, double timeoutMs) {
  // A screen drawn and still for a moment (no player taps sooner): the time to open the sound
  // device and to make ready what a coming screen will show. Sooner, it would only compete with
  // this screen's own start.
  State& s = *state_;
  const double start = nowMs();
  s.rehearsal->follow(engine);
  const bool pending = s.rehearsal->pending() || s.painter->aheadPending();
  const bool nothingToDo = s.audio->opened() && !pending;
  if (nothingToDo || engine.animating() || !engine.settled() || engine.dirty()) {
    s.stillSince = -1;
  } else if (s.stillSince < 0) {
    s.stillSince = start;
  }
  if (s.stillSince >= 0) {
    const double left = s.stillSince + kWarmAfterMs - start;
    if (left <= 1) {  // a wait may end a millisecond early
      s.audio->open();
      const bool waiting =
          pending && s.rehearseUntil(engine.root(), start + timeoutMs, timeoutMs < 0);
      if (timeoutMs >= 0) timeoutMs = std::max(0.0, start + timeoutMs - nowMs());
      // Waiting on the pictures decoded ahead: a look again soon.
      if (waiting && (timeoutMs < 0 || timeoutMs > kRehearsalPollMs)) timeoutMs = kRehearsalPollMs;
    } else if (timeoutMs < 0 || timeoutMs > left) {
      timeoutMs = left;  // wake to start it
    }
  }
  SDL_Event event;
  int got = SDL_PollEvent(&event);
  if (got == 0 && timeoutMs != 0) got = state_->wait(event, timeoutMs);
  while (got != 0) {
    state_->handle(event, engine);
    got = SDL_PollEvent(&event);
  }
  return !state_->quit && !engine.quitRequested();
}

void Platform::render(Engine& engine) {
  state_->painter->paint(engine.root());
  SDL_RenderPresent(state_->renderer.get());
  state_->endFrame();
}

void Platform::scriptEnded(Engine&) {}

}  // namespace rt::sdl
