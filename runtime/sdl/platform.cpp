#include "runtime/sdl/platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "runtime/diag.h"
#include "runtime/sdl/font_library.h"
#include "runtime/sdl/image_cache.h"
#include "runtime/sdl/key_events.h"
#include "runtime/sdl/large_buffers.h"
#include "runtime/sdl/mixer_audio.h"
#include "runtime/sdl/mouse_input.h"
#include "runtime/sdl/painter.h"
#include "runtime/sdl/rehearsal.h"
#include "runtime/sdl/sdl_handles.h"
#include "runtime/sdl/text_renderer.h"
#include "runtime/sdl/window_icon.h"
#include "runtime/sdl/window_size.h"

#ifdef __EMSCRIPTEN__
#include <SDL_mixer.h>

#include "runtime/drive/dump.h"
#include "runtime/web/browser.h"
#endif

namespace rt::sdl {
namespace {

// Once a screen has stood still this long the desktop opens the sound device and decodes ahead
// (the browser opens its sound at once and decodes beside the page).
[[maybe_unused]] constexpr double kWarmAfterMs = 150;
// A step of a rehearsal takes a few milliseconds at most; one is begun only with that much of
// the wait left, and one waiting on the decoding ahead looks again this often.
[[maybe_unused]] constexpr double kRehearsalStepMs = 4;
[[maybe_unused]] constexpr double kRehearsalPollMs = 5;

// Shuts down what was started, after every object made with it is gone.
struct Libraries {
  bool sdl = false, image = false, ttf = false;
  Libraries() = default;
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;
  ~Libraries() {
    if (ttf) TTF_Quit();
    if (image) IMG_Quit();
    // All but the sound, which is left running silent for the process's end (see MixerAudio).
    if (sdl) SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
  }
};

void setHints(const PlatformOptions& options) {
  // Without a GPU the window framebuffer would otherwise go through Mesa's software GL: about
  // 55 ms more to start and 90 MB more memory, for nothing the software renderer needs.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // One kind of input only: a touchscreen arrives as mouse events, a mouse never as fingers.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android's Back button arrives as a key (AC Back), which the game binds, instead of ending it.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (!options.windowClass.empty()) {
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
  }
  if (options.headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
}

// NOTE: with no display SDL falls back to its offscreen driver and would run unseen; that is
// only wanted when asked for, by --headless or by naming the driver.
bool hasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name(driver);
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && SDL_strcasecmp(asked, driver) == 0;
}

std::pair<int, int> windowSizeFor(const PlatformOptions& options) {
  if (options.window) return *options.window;
#ifdef __EMSCRIPTEN__
  return web::canvasSize();  // the page sizes the canvas to its viewport
#else
  if (options.headless) return {1080, 1920};
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return defaultWindowSize(0, 0);
  return defaultWindowSize(usable.w, usable.h);
#endif
}

}  // namespace

struct Platform::State {
  explicit State(const PlatformOptions& options)
      : assets(options.assetsDir), fonts(options.fonts) {}

  Libraries libraries;
  Owned<SDL_Window> window;
  Owned<SDL_Renderer> renderer;
  Viewport view;
  int contentWidth = 0, contentHeight = 0;  // 0: not chosen yet, the pixels themselves
  AssetPaths assets;
  FontLibrary fonts;
  std::optional<ImageCache> images;
  std::optional<TextRenderer> texts;
  std::optional<Painter> painter;
  std::optional<Rehearsal> rehearsal;
  std::optional<MixerAudio> audio;
  MouseInput mouse;
  Uint64 clockStart = SDL_GetPerformanceCounter();
  double msPerTick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  bool quit = false;
  unsigned warmed = 0;     // the engine's last list of images to decode ahead, once taken up
  double stillSince = -1;  // when the picture was last seen still with a list waiting; -1: not
  PauseReasons pauseReasons;

  void relayout() {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer.get(), &pw, &ph);
    view = contentWidth > 0 ? Viewport::fit(contentWidth, contentHeight, pw, ph)
                            : Viewport::fit(pw, ph, pw, ph);
  }

  std::pair<float, float> toContent(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window.get(), &ww, &wh);
    return windowPointToContent(view, ww, wh, static_cast<float>(x), static_cast<float>(y));
  }

  void endFrame() {
    painter->endFrame();
    texts->endFrame();
    rehearsal->pictureDrawn();
  }

  // Steps of the work ahead until input arrives, the wait would end (`until`, on nowMs's
  // clock, unless `endless`) or nothing is left: first for the picture on show, which a touch
  // changes before the coming screen comes, then the rehearsal's. True when it waits on
  // something else.
  bool rehearseUntil(const Group& root, double until, bool endless) {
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
  double nowMs() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - clockStart) * msPerTick;
  }

  void handle(const SDL_Event& event, Engine& engine);
  void handleKey(const SDL_KeyboardEvent& key, Engine& engine);
  void changeWindow(WindowChange change, Engine& engine);
  void toggleFullscreen();

  // SDL sleeps until an event arrives only on drivers with a window system; on the offscreen
  // one its wait polls every millisecond, 2% of a core on a still screen. Only signals (quit)
  // arrive there, so a look ten times a second will do.
  int wait(SDL_Event& event, double timeoutMs) {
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
  bool sleepsUntilEvents = true;
#ifdef __EMSCRIPTEN__
  Engine* engine = nullptr;          // the one pumpEvents feeds, for the page's displayTree()
  std::optional<Uint32> lastFinger;  // when the last finger event came

  // A touch the page could not cancel comes back as the browser's own mouse clicks, after the
  // mouse events SDL made of the touch itself: those echoes are dropped.
  bool browserEcho(const SDL_Event& event) {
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
#endif
};

void Platform::State::handle(const SDL_Event& event, Engine& engine) {
#ifdef __EMSCRIPTEN__
  if (browserEcho(event)) return;
#endif
  if (const auto change = windowChangeOf(event)) changeWindow(*change, engine);
  switch (event.type) {
    case SDL_QUIT:
      quit = true;
      break;
    case SDL_KEYDOWN:
      handleKey(event.key, engine);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        const auto [x, y] = toContent(event.button.x, event.button.y);
        mouse.press(engine, x, y);
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouse.down()) {
        const auto [x, y] = toContent(event.motion.x, event.motion.y);
        mouse.drag(engine, x, y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        const auto [x, y] = toContent(event.button.x, event.button.y);
        mouse.release(engine, x, y);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          relayout();
          painter->windowChanged();
          engine.markDirty();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          if (painter->windowChangedAt(event.window.timestamp)) engine.markDirty();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          mouse.focusLost(engine);
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      painter->clear();
      images->clear();
      texts->clear();
      rehearsal->restart();
      engine.markDirty();
      break;
    case SDL_RENDER_TARGETS_RESET:  // the pre-scaled copies were render targets
      painter->clear();
      rehearsal->restart();
      engine.markDirty();
      break;
    default:  // finger events included: touches come as mouse events
      break;
  }
}

// The desktop's own keys (full screen, quit) stay here; every other key goes to the game.
void Platform::State::handleKey(const SDL_KeyboardEvent& key, Engine& engine) {
  const KeyPress press = toKeyPress(key);
  const bool enter = press.key == Key::Enter;
  if (press.key == Key::F11 || (press.alt && enter)) {
    if (key.repeat == 0) toggleFullscreen();
    return;
  }
  if (press.ctrl && press.key == Key::Character && press.character == 'q') {
    quit = true;
    return;
  }
  // A held key repeats only where repeating means something: moving the focus.
  const bool moves = press.key == Key::Tab || press.key == Key::Left || press.key == Key::Right ||
                     press.key == Key::Up || press.key == Key::Down;
  if (key.repeat != 0 && !moves) return;
  engine.key(press);
}

// NOTE: while paused the loop has no timer due and nothing moving, so it sleeps in SDL's wait
// until the window comes back: no frames and no CPU while minimised.
void Platform::State::changeWindow(WindowChange change, Engine& engine) {
  switch (pauseReasons.apply(change)) {
    case PauseReasons::Turn::Pause:
      mouse.focusLost(engine);
      engine.pause();
      audio->pauseAll();
      break;
    case PauseReasons::Turn::Resume:
      audio->resumeAll();
      engine.resume();
      break;
    case PauseReasons::Turn::None:
      break;
  }
}

void Platform::State::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    diag(std::string("cannot change to full screen: ") + SDL_GetError());
  }
}

std::unique_ptr<Platform> Platform::open(const PlatformOptions& options, std::string& error) {
  mapLargeBuffersOnTheirOwn();
  auto state = std::make_unique<State>(options);
  setHints(options);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = options.headless ? std::string("cannot start SDL's offscreen video: ") + SDL_GetError()
                             : std::string("no display to open a window on (") + SDL_GetError() +
                                   "); use --headless to run without one";
    SDL_Quit();
    return nullptr;
  }
  state->libraries.sdl = true;
  // What an earlier window of this process left queued is not this one's: SDL's events run on
  // between platforms while its sound does (its hidden window would pause the game).
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (!options.headless && !hasDisplay()) {
    error = std::string("no display to open a window on (SDL found only its ") +
            SDL_GetCurrentVideoDriver() + " driver); use --headless to run without one";
    return nullptr;
  }

  const auto [width, height] = windowSizeFor(options);
#ifdef __EMSCRIPTEN__
  // Made for WebGL from the start: SDL would otherwise remake it for the renderer, hiding and
  // showing it, which pauses and resumes the game before it has begun.
  const Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL;
#else
  const Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  state->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width, height, windowFlags));
  if (!state->window) {
    error = std::string("cannot open a window: ") + SDL_GetError() +
            (options.headless ? "" : "; use --headless to run without a display");
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // WebGL: the browser's own drawing is far faster than copying software frames to the page.
  const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
#else
  // Software drawing unless a renderer is asked for by name (SDL_RENDER_DRIVER).
  const Uint32 flags = std::getenv("SDL_RENDER_DRIVER") != nullptr ? 0 : SDL_RENDERER_SOFTWARE;
#endif
  state->renderer.reset(SDL_CreateRenderer(state->window.get(), -1, flags));
  if (!state->renderer) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return nullptr;
  }

  // NOTE: both decoders start here, on this thread: the loaders would otherwise start them
  // lazily from the decoding threads, racing on SDL_image's own state.
  const int decoders = IMG_INIT_PNG | IMG_INIT_JPG;
  state->libraries.image = true;
  if ((IMG_Init(decoders) & decoders) != decoders) {
    diag(std::string("image decoding limited: ") + IMG_GetError());
  }
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  state->libraries.ttf = true;
  setWindowIcon(state->window.get(), options.iconPng);
  // Keys only: no text is typed, so an input method must not take the letter keys for itself.
  SDL_StopTextInput();

  State& s = *state;
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  s.sleepsUntilEvents = driver != "offscreen" && driver != "dummy";
  s.relayout();
  s.images.emplace(s.renderer.get(), s.assets);
  s.texts.emplace(s.renderer.get(), s.fonts, s.view);
  s.painter.emplace(s.renderer.get(), s.view, *s.images, *s.texts);
  s.rehearsal.emplace(*s.painter, *s.images);
  s.audio.emplace(s.assets);
#ifdef __EMSCRIPTEN__
  if (const std::string problem = web::storageProblem(); !problem.empty()) diag(problem);
  // Input ends a wait in pumpEvents at once.
  SDL_AddEventWatch(
      [](void*, SDL_Event*) {
        web::wake();
        return 0;
      },
      nullptr);
#endif
  return std::unique_ptr<Platform>(new Platform(std::move(state)));
}

std::filesystem::path executableFolder() {
  char* path = SDL_GetBasePath();
  if (path == nullptr) return {};
  std::filesystem::path result(path);
  SDL_free(path);
  return result;
}

Platform::Platform(std::unique_ptr<State> state) : state_(std::move(state)) {}

#ifdef __EMSCRIPTEN__
Platform::~Platform() {
  if (state_->engine != nullptr) web::setDisplayTree({});
}
#else
Platform::~Platform() = default;
#endif

std::pair<int, int> Platform::pixelSize() const {
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(state_->renderer.get(), &pw, &ph);
  return {pw, ph};
}

void Platform::setContentSize(int width, int height) {
  state_->contentWidth = width;
  state_->contentHeight = height;
  state_->relayout();
}

Audio& Platform::audio() {
  return *state_->audio;
}

std::string Platform::platformName() const {
  return SDL_GetPlatform();
}

bool Platform::openUrl(const std::string& url) {
#ifdef __EMSCRIPTEN__
  web::openUrl(url);
  return true;
#else
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  diag("cannot open " + url + ": " + SDL_GetError());
  return false;
#endif
}

std::filesystem::path Platform::prefPath(const std::string& organisation,
                                         const std::string& application) const {
  char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
  if (path == nullptr) return {};
  std::filesystem::path result(path);
  SDL_free(path);
  return result;
}

#ifdef __EMSCRIPTEN__
// NOTE: in the browser a wait suspends the program and lets the page run; a save made by input
// is written to the browser's storage before the next frame or input, so nothing it changed is
// shown before it is kept.
bool Platform::pumpEvents(Engine& engine, double timeoutMs) {
  if (state_->engine != &engine) {
    state_->engine = &engine;
    web::setDisplayTree([this, &engine] { return drive::dumpTree(engine, *this).dump(2) + "\n"; });
  }
  // The sound device opens (its sounds decode) once the first picture is up, before any input
  // is handled; the page resumes it at the first touch.
  if (!state_->audio->opened()) state_->audio->open();
  web::waitForStorage();
  SDL_Event event;
  int got = SDL_PollEvent(&event);
  if (got == 0 && (timeoutMs != 0 || web::overdueYield())) {
    if (Mix_Playing(-1) == 0) web::soundIdle();
    web::wait(timeoutMs);
    got = SDL_PollEvent(&event);
  }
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
#else
bool Platform::pumpEvents(Engine& engine, double timeoutMs) {
  // A screen drawn and still for a moment (no player taps sooner): the time to open the sound
  // device and to make ready what a coming screen will show. Sooner, it would only compete with
  // this screen's own start.
  State& s = *state_;
  const double start = nowMs();
  const bool warm = engine.warmRequests() != s.warmed;
  s.rehearsal->follow(engine);
  const bool pending = s.rehearsal->pending() || s.painter->aheadPending();
  if (!warm && s.audio->opened() && !pending) {
    s.stillSince = -1;
  } else if (engine.animating() || !engine.settled() || engine.dirty()) {
    s.stillSince = -1;
  } else if (s.stillSince < 0) {
    s.stillSince = start;
  }
  if (s.stillSince >= 0) {
    const double left = s.stillSince + kWarmAfterMs - start;
    if (left <= 1) {  // a wait may end a millisecond early
      s.audio->open();
      if (warm) {
        s.warmed = engine.warmRequests();
        s.images->warm(engine.imagesToWarm(), s.view.highResolution());
      }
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
#endif

bool Platform::pressKey(std::string_view name) {
  return pushKeyPress(name, SDL_GetWindowID(state_->window.get()));
}

void Platform::changeWindow(WindowChange change) {
  pushWindowChange(change, SDL_GetWindowID(state_->window.get()));
}

void Platform::render(Engine& engine) {
#ifdef __EMSCRIPTEN__
  const double start = web::frameStarts();
#endif
  state_->painter->paint(engine.root());
  SDL_RenderPresent(state_->renderer.get());
  state_->endFrame();
#ifdef __EMSCRIPTEN__
  web::frameDrawn(start);
#endif
}

std::optional<Frame> Platform::captureFrame(Engine& engine) {
  state_->painter->paint(engine.root());
  Frame frame;
  SDL_GetRendererOutputSize(state_->renderer.get(), &frame.width, &frame.height);
  frame.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
  const int read = SDL_RenderReadPixels(state_->renderer.get(), nullptr, SDL_PIXELFORMAT_RGB24,
                                        frame.rgb.data(), frame.width * 3);
  SDL_RenderPresent(state_->renderer.get());
  state_->endFrame();
  if (read != 0) {
    diag(std::string("cannot read the frame: ") + SDL_GetError());
    return std::nullopt;
  }
  return frame;
}

Platform::Ahead Platform::ahead() const {
  const State& s = *state_;
  return {s.rehearsal->steps(),      s.rehearsal->pending(),   s.texts->made(),
          s.painter->kept().found(), s.painter->kept().size(), s.images->decoded(),
          s.painter->copiesScaled()};
}

bool Platform::writeScreenshot(Engine& engine, const std::filesystem::path& png) {
  std::optional<Frame> frame = captureFrame(engine);
  if (!frame) return false;
  Owned<SDL_Surface> surface{SDL_CreateRGBSurfaceWithFormatFrom(
      frame->rgb.data(), frame->width, frame->height, 24, frame->width * 3, SDL_PIXELFORMAT_RGB24)};
  const auto failed = [&png] {
    diag("screenshot " + png.string() + " not written: " + IMG_GetError());
    return false;
  };
  if (!surface) return failed();
  SDL_RWops* file = SDL_RWFromFile(png.c_str(), "wb");
  if (file == nullptr) return failed();
  // NOTE: a full disk often shows only when the buffered file is closed, and IMG_SavePNG
  // ignores what closing says; so the file is closed here and its answer counts.
  const bool saved = IMG_SavePNG_RW(surface.get(), file, 0) == 0;
  const bool closed = SDL_RWclose(file) == 0;
  if (!saved || !closed) return failed();
  return true;
}

double Platform::nowMs() {
  return state_->nowMs();
}

const Viewport& Platform::viewport() const {
  return state_->view;
}

TextMetrics& Platform::textMetrics() {
  return *state_->texts;
}

const AssetPaths& Platform::assets() const {
  return state_->assets;
}

void Platform::scriptEnded([[maybe_unused]] Engine& engine) {
#ifdef __EMSCRIPTEN__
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
  state_->engine = nullptr;
#endif
}

}  // namespace rt::sdl
