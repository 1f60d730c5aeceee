// The browser's side of the Platform: the page's canvas and WebGL, waits that let the page
// run, the touches' echoes, and the display tree the page may ask for.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include <algorithm>

#include "runtime/accessible_view.h"
#include "runtime/diag.h"
#include "runtime/drive/dump.h"
#include "runtime/sdl/key_events.h"
#include "runtime/sdl/platform_state.h"
#include "runtime/web/browser.h"

namespace rt::sdl {

std::pair<int, int> Platform::State::defaultWindow(const PlatformOptions&) {
  return web::canvasSize();  // the page sizes the canvas to its viewport
}

Uint32 Platform::State::windowFlags(const PlatformOptions&) {
  return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL;
}

Owned<SDL_Renderer> Platform::State::makeRenderer(SDL_Window* window, const PlatformOptions&) {
  // NOTE: SDL would otherwise suspend the program after every present to let the page run
  // (an unwind and a timer per frame), which puts each frame a vsync or more late; the program's
  // own wait for the next frame already lets the page run.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  // WebGL: the browser's own drawing is far faster than copying software frames to the page.
  return Owned<SDL_Renderer>{
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)};
}

void Platform::State::opened() {
  if (const std::string problem = web::storageProblem(); !problem.empty()) diag(problem);
  // Input ends a wait in pumpEvents at once.
  SDL_AddEventWatch(
      [](void*, SDL_Event*) {
        web::wake();
        return 0;
      },
      nullptr);
}

// A touch the page could not cancel comes back as the browser's own mouse clicks, after the
// mouse events SDL made of the touch itself: those echoes are dropped.
bool Platform::State::dropped(const SDL_Event& event) {
  constexpr Uint32 kEchoMs = 1000;
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      lastFinger = event.tfinger.timestamp;
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.which != SDL_TOUCH_MOUSEID && lastFinger &&
             event.button.timestamp - *lastFinger < kEchoMs;
    default:
      return false;
  }
}

Platform::~Platform() {
  if (state_->engine != nullptr) {
    web::setDisplayTree({});
    web::setHitProbe({});
  }
}

// Half a refresh of a 60 Hz display: a wait for a frame ends on the refresh nearest its time.
double Platform::earlyWakeMs() const {
  return 1000.0 / 120;
}

void Platform::letPageRun() {
  web::wait(0);
}

bool Platform::openUrl(const std::string& url) {
  web::openUrl(url);
  return true;
}

namespace {

// A step of the work ahead takes a few milliseconds at most; this much of it runs before the
// page is let run again (a frame's worth at most, so the page stays responsive).
constexpr double kAheadMs = 12;

// WebGL compiles a shader program the first time a kind of drawing is asked for, and the frame
// waits for it (some 15 ms on a slow phone). Each kind the game draws (a filled shape, and
// pictures in each of the pixel formats it makes) is drawn once into a tiny texture off screen.
void readyShaders(SDL_Renderer* renderer) {
  SDL_Texture* const target = SDL_GetRenderTarget(renderer);
  const Owned<SDL_Texture> scratch{
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1)};
  if (!scratch || SDL_SetRenderTarget(renderer, scratch.get()) != 0) return;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer, &blend);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  const SDL_Rect one{0, 0, 1, 1};
  SDL_RenderFillRect(renderer, &one);
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                              SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
    const Owned<SDL_Texture> picture{
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, 1, 1)};
    if (!picture) continue;
    SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer, picture.get(), nullptr, &one);
    SDL_RenderFlush(renderer);
  }
  SDL_SetRenderTarget(renderer, target);
  SDL_SetRenderDrawBlendMode(renderer, blend);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

}  // namespace

// While the picture stands still, the coming screen is made ready a step at a time (its
// pictures loaded into textures, its texts rasterised), so that its first frame waits on none
// of it. True while some is left.
// NOTE: nothing is made ready while the page is still handing over files after start: the work
// ahead would wait for them, and the screen on show with it. The page wakes the program once all
// are in.
bool Platform::State::makeReadyAhead(Engine& engine) {
  rehearsal->follow(engine);
  if (!web::allFilesIn() || engine.animating() || !engine.settled() || engine.dirty()) {
    return false;
  }
  audio->decodeArrived();
  if (!shadersReady) {
    shadersReady = true;
    readyShaders(renderer.get());
  }
  if (!rehearsal->pending()) return false;
  const double until = nowMs() + kAheadMs;
  while (nowMs() < until) {
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) break;
    if (rehearsal->step() != Rehearsal::Step::Worked) break;
  }
  return rehearsal->pending();
}

namespace {

class PageMirror final : public Platform::Mirror {
 public:
  PageMirror(Engine& engine, KeyFocus& focus, TextMetrics& metrics)
      : view_(engine, focus, metrics,
              {.changed = [](const nlohmann::json& d) { web::showMirror(d.dump()); },
               .announce = [](const std::string& text) { web::announce(text); }}) {
    web::setMirrorInput([this](bool press, std::size_t index) {
      if (press) {
        view_.press(index);
      } else {
        view_.focus(index);
      }
    });
  }
  ~PageMirror() override { web::setMirrorInput({}); }
  PageMirror(const PageMirror&) = delete;
  PageMirror& operator=(const PageMirror&) = delete;

 private:
  AccessibleView view_;
};

}  // namespace

std::unique_ptr<Platform::Mirror> Platform::mirror(Engine& engine, KeyFocus& focus) {
  return std::make_unique<PageMirror>(engine, focus, textMetrics());
}

// NOTE: in the browser a wait suspends the program and lets the page run; a save made by input
// is written to the browser's storage before the next frame or input, so nothing it changed is
// shown before it is kept.
bool Platform::pumpEvents(Engine& engine, double timeoutMs) {
  if (state_->engine != &engine) {
    state_->engine = &engine;
    web::setDisplayTree([this, &engine] { return drive::dumpTree(engine, *this).dump(2) + "\n"; });
    web::setHitProbe([this, &engine](double x, double y) {
      const auto [cx, cy] =
          state_->toContent(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
      const Node* hit = engine.hitTest(cx, cy);
      return hit != nullptr ? hit->name : std::string();
    });
  }
  // A phone's touch targets reach at least 48 CSS pixels across, however small their drawing.
  constexpr double kLeastTouchCss = 48;
  int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(state_->window.get(), &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(state_->renderer.get(), &pixelWidth, &pixelHeight);
  if (windowWidth > 0 && pixelWidth > 0 && state_->view.scale > 0) {
    const double cssPerUnit = state_->view.scale * windowWidth / pixelWidth;
    engine.setLeastTouchSize(static_cast<float>(kLeastTouchCss / cssPerUnit));
  }
  // The sound device opens (its sounds decode) once the first picture is up, before any input
  // is handled; the page resumes it at the first touch.
  if (!state_->audio->opened()) state_->audio->open();
  web::waitForStorage();
  // While the page's "turn your phone" card lies over the game (a phone held sideways), the game
  // pauses as it does in the background, and goes on after.
  if (const int turn = web::turnChange(); turn >= 0)
    pushWindowChange(turn == 1 ? WindowChange::Background : WindowChange::Foreground, 0);
  SDL_Event event;
  int got = SDL_PollEvent(&event);
  // Work ahead left over: the page runs for a moment, then the loop comes back for more.
  if (got == 0 && timeoutMs != 0 && state_->makeReadyAhead(engine)) {
    timeoutMs = timeoutMs < 0 ? 1 : std::min(timeoutMs, 1.0);
  }
  if (got == 0 && (timeoutMs != 0 || web::overdueYield())) {
    if (Mix_Playing(-1) == 0) web::soundIdle();
    web::wait(timeoutMs);
    got = SDL_PollEvent(&event);
  }
  web::deliverMirrorInput();
  while (got != 0) {
    state_->handle(event, engine);
    // A save made by the input is kept before anything it changed is drawn.
    if (web::storageBusy()) {
      web::waitForStorage();
      break;
    }
    got = SDL_PollEvent(&event);
  }
  return !state_->quit && !engine.quitRequested();
}

void Platform::render(Engine& engine) {
  const double start = web::frameStarts();
  state_->painter->paint(engine.root());
  SDL_RenderPresent(state_->renderer.get());
  state_->endFrame();
  web::frameDrawn(start);
}

void Platform::scriptEnded(Engine& engine) {
  // The page may still ask what the run left on show, after the game has gone.
  std::string last;
  try {
    last = drive::dumpTree(engine, *this).dump(2) + "\n";
  } catch (const nlohmann::json::exception& e) {
    diag(std::string("cannot dump the display tree: ") + e.what());
  }
  if (last.empty()) {
    web::setDisplayTree({});
  } else {
    web::setDisplayTree([last = std::move(last)] { return last; });
  }
  web::setHitProbe({});
  state_->engine = nullptr;
}

}  // namespace rt::sdl
