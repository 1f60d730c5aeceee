#include "runtime/sdl/platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <string_view>

#include "runtime/diag.h"
#include "runtime/sdl/key_events.h"
#include "runtime/sdl/large_buffers.h"
#include "runtime/sdl/platform_state.h"
#include "runtime/sdl/window_icon.h"

namespace rt::sdl {
namespace {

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

}  // namespace

Libraries::~Libraries() {
  if (ttf) TTF_Quit();
  if (image) IMG_Quit();
  // All but the sound, which is left running silent for the process's end (see MixerAudio).
  if (sdl) SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
}

void Platform::State::relayout() {
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(renderer.get(), &pw, &ph);
  view = contentWidth > 0 ? Viewport::fit(contentWidth, contentHeight, pw, ph)
                          : Viewport::fit(pw, ph, pw, ph);
}

std::pair<float, float> Platform::State::toContent(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window.get(), &ww, &wh);
  return windowPointToContent(view, ww, wh, static_cast<float>(x), static_cast<float>(y));
}

void Platform::State::endFrame() {
  painter->endFrame();
  texts->endFrame();
  rehearsal->pictureDrawn();
}

void Platform::State::handle(const SDL_Event& event, Engine& engine) {
  if (dropped(event)) return;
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
      handleWindowEvent(event.window, engine);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
      if (const auto press = pads ? pads->handle(event) : std::nullopt) engine.key(*press);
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

void Platform::State::handleWindowEvent(const SDL_WindowEvent& event, Engine& engine) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (askedSize && event.data1 == askedSize->w && event.data2 == askedSize->h) {
        askedSize.reset();  // the change asked for has come
      }
      relayout();
      painter->windowChanged();
      engine.markDirty();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      if (painter->windowChangedAt(event.timestamp)) engine.markDirty();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      mouse.focusLost(engine);
      break;
    default:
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
  const bool full = !fullscreen();
  if (setFullscreen(full) && fullscreenListener) fullscreenListener(full);
}

bool Platform::State::fullscreen() const {
  if (bareFullscreen.active()) return true;
  return (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Platform::State::setFullscreen(bool full) {
  // A change takes a moment to reach the window; a second or so is all a desktop needs.
  constexpr double kWindowChangeMs = 1500;
  SDL_Rect asked{0, 0, 0, 0};
  if (full) {
    SDL_GetWindowSize(window.get(), &asked.w, &asked.h);
    windowedSize = asked;
    SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window.get()), &asked);
  } else if (windowedSize) {
    asked = *windowedSize;
  }
  bool done = false;
  if (bareFullscreen.applies(window.get())) {
    done = bareFullscreen.set(window.get(), full);
  } else if (SDL_SetWindowFullscreen(window.get(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    diag(std::string(full ? "cannot change to full screen: " : "cannot leave full screen: ") +
         SDL_GetError());
  } else {
    done = true;
  }
  if (done && asked.w > 0) askedSize = AskedSize{asked.w, asked.h, nowMs() + kWindowChangeMs};
  return done;
}

bool Platform::State::windowChanging() {
  if (askedSize && nowMs() > askedSize->until) askedSize.reset();  // refused, or never said
  return askedSize.has_value();
}

bool Platform::State::startVideo(const PlatformOptions& options, std::string& error) {
  setHints(options);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = options.headless ? std::string("cannot start SDL's offscreen video: ") + SDL_GetError()
                             : std::string("no display to open a window on (") + SDL_GetError() +
                                   "); use --headless to run without one";
    SDL_Quit();
    return false;
  }
  libraries.sdl = true;
  // What an earlier window of this process left queued is not this one's: SDL's events run on
  // between platforms while its sound does (its hidden window would pause the game).
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (!options.headless && !hasDisplay()) {
    error = std::string("no display to open a window on (SDL found only its ") +
            SDL_GetCurrentVideoDriver() + " driver); use --headless to run without one";
    return false;
  }
  return true;
}

// Pads are a bonus: without SDL's controller layer the game plays on from keys and touches.
void Platform::State::startControllers(const PadLetters& letters) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    diag(std::string("no game controllers: ") + SDL_GetError());
    return;
  }
  pads.emplace(letters);
}

bool Platform::State::openWindow(const PlatformOptions& options, std::string& error) {
  const auto [width, height] = options.window ? *options.window : defaultWindow(options);
  const Uint32 flags = windowFlags(options);
  window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags));
  if (!window && (flags & SDL_WINDOW_OPENGL) != 0 && options.renderer == "auto") {
    // No GL to be had at all: a window for software drawing.
    window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height,
                                  flags & ~Uint32{SDL_WINDOW_OPENGL}));
  }
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError() +
            (options.headless ? "" : "; use --headless to run without a display");
    return false;
  }
  renderer = makeRenderer(window.get(), options);
  if (!renderer) {
    error = options.renderer == "auto"
                ? std::string("cannot create a renderer: ") + SDL_GetError()
                : "cannot create the " + options.renderer + " renderer: " + SDL_GetError();
    return false;
  }
  return true;
}

bool Platform::State::startDecoders(const PlatformOptions& options, std::string& error) {
  // NOTE: both decoders start here, on this thread: the loaders would otherwise start them
  // lazily from the decoding threads, racing on SDL_image's own state.
  const int decoders = IMG_INIT_PNG | IMG_INIT_JPG;
  libraries.image = true;
  if ((IMG_Init(decoders) & decoders) != decoders) {
    diag(std::string("image decoding limited: ") + IMG_GetError());
  }
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return false;
  }
  libraries.ttf = true;
  setWindowIcon(window.get(), options.iconPng);
  // Keys only: no text is typed, so an input method must not take the letter keys for itself.
  SDL_StopTextInput();
  return true;
}

void Platform::State::makeDrawing() {
  relayout();
  images.emplace(renderer.get(), assets);
  texts.emplace(renderer.get(), fonts, view);
  painter.reset();  // before the new one takes the image cache's callback
  painter = makePainter(renderer.get(), view, *images, *texts);
  rehearsal.emplace(*painter, *images);
  audio.emplace(assets);
}

std::unique_ptr<Platform> Platform::open(const PlatformOptions& options, std::string& error) {
  mapLargeBuffersOnTheirOwn();
  auto state = std::make_unique<State>(options);
  if (!state->startVideo(options, error) || !state->openWindow(options, error) ||
      !state->startDecoders(options, error)) {
    return nullptr;
  }
  state->startControllers(options.padLetters);
  state->makeDrawing();
  state->opened();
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

std::filesystem::path Platform::prefPath(const std::string& organisation,
                                         const std::string& application) const {
  char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
  if (path == nullptr) return {};
  std::filesystem::path result(path);
  SDL_free(path);
  return result;
}

bool Platform::pressKey(std::string_view name) {
  return pushKeyPress(name, SDL_GetWindowID(state_->window.get()));
}

std::string Platform::pad(std::string_view action) {
  if (!state_->pads) return "no game controllers on this platform";
  return state_->virtualPad.act(action);
}

bool Platform::windowChanging() {
  return state_->windowChanging();
}

bool Platform::fullscreen() const {
  return state_->fullscreen();
}

void Platform::setFullscreen(bool full) {
  state_->setFullscreen(full);
}

void Platform::setFullscreenListener(std::function<void(bool)> listener) {
  state_->fullscreenListener = std::move(listener);
}

void Platform::rumble(int ms) {
  if (state_->pads) state_->pads->rumble(ms);
}

void Platform::changeWindow(WindowChange change) {
  pushWindowChange(change, SDL_GetWindowID(state_->window.get()));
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
  const FrameCache* cache = s.painter->frameCache();
  return {s.rehearsal->steps(),
          s.rehearsal->pending(),
          s.texts->made(),
          cache != nullptr ? cache->kept().found() : 0,
          cache != nullptr ? cache->kept().size() : 0,
          s.images->decoded(),
          cache != nullptr ? cache->copiesScaled() : 0,
          s.images->bytes()};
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

std::string Platform::rendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(state_->renderer.get(), &info) != 0) return {};
  return info.name;
}

}  // namespace rt::sdl
