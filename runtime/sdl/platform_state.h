// What a Platform holds, shared by platform.cpp (what every platform does alike) and each
// platform's own file: desktop/platform_desktop.cpp or web/platform_web.cpp, which define the
// members marked below and the Platform functions that differ (pumpEvents, render, openUrl,
// scriptEnded, the destructor).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runtime/sdl/bare_fullscreen.h"
#include "runtime/sdl/font_library.h"
#include "runtime/sdl/game_controllers.h"
#include "runtime/sdl/image_cache.h"
#include "runtime/sdl/mixer_audio.h"
#include "runtime/sdl/mouse_input.h"
#include "runtime/sdl/painter.h"
#include "runtime/sdl/platform.h"
#include "runtime/sdl/rehearsal.h"
#include "runtime/sdl/sdl_handles.h"
#include "runtime/sdl/text_renderer.h"
#include "runtime/sdl/virtual_pad.h"
#include "runtime/window_change.h"

namespace rt::sdl {

// Shuts down what was started, after every object made with it is gone.
struct Libraries {
  bool sdl = false, image = false, ttf = false;
  Libraries() = default;
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;
  ~Libraries();
};

struct Platform::State {
  explicit State(const PlatformOptions& options)
      : assets(options.assetsDir), fonts(options.fonts, options.fontFallbacks) {}

  Libraries libraries;
  Owned<SDL_Window> window;
  Owned<SDL_Renderer> renderer;
  Viewport view;
  int contentWidth = 0, contentHeight = 0;  // 0: not chosen yet, the pixels themselves
  AssetPaths assets;
  FontLibrary fonts;
  std::optional<ImageCache> images;
  std::optional<TextRenderer> texts;
  std::unique_ptr<Painter> painter;
  std::optional<Rehearsal> rehearsal;
  std::optional<MixerAudio> audio;
  MouseInput mouse;
  BareFullscreen bareFullscreen;        // an X server with no window manager
  std::optional<GameControllers> pads;  // once SDL's game controller layer runs
  VirtualPad virtualPad;                // automation's
  Uint64 clockStart = SDL_GetPerformanceCounter();
  double msPerTick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  bool quit = false;
  PauseReasons pauseReasons;

  // The desktop's: the work done while the picture stands still, and how SDL waits.
  double stillSince = -1;  // when the picture was last seen still with work waiting; -1: not
  bool sleepsUntilEvents = true;
  bool rehearseUntil(const Group& root, double until, bool endless);
  int wait(SDL_Event& event, double timeoutMs);
  // The browser's: the engine pumpEvents feeds (for the page's displayTree()) and when the
  // last finger event came.
  Engine* engine = nullptr;
  std::optional<Uint32> lastFinger;
  bool shadersReady = false;  // every kind of drawing done once, off screen
  bool makeReadyAhead(Engine& engine);

  // The steps of Platform::open; each false with `error` set when it cannot go on.
  bool startVideo(const PlatformOptions& options, std::string& error);
  bool openWindow(const PlatformOptions& options, std::string& error);
  bool startDecoders(const PlatformOptions& options, std::string& error);
  void startControllers(const PadLetters& letters);
  void makeDrawing();

  double nowMs() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - clockStart) * msPerTick;
  }
  void relayout();
  std::pair<float, float> toContent(int x, int y) const;
  void endFrame();
  void handle(const SDL_Event& event, Engine& engine);
  void handleWindowEvent(const SDL_WindowEvent& event, Engine& engine);
  void handleKey(const SDL_KeyboardEvent& key, Engine& engine);
  void changeWindow(WindowChange change, Engine& engine);
  void toggleFullscreen();
  bool setFullscreen(bool full);
  bool fullscreen() const;
  // The window's size a full-screen change asked for, until the window is said to have it (or
  // no longer may: some desktops refuse), so automation waits for the new picture.
  struct AskedSize {
    int w = 0, h = 0;
    double until = 0;  // on nowMs's clock
  };
  std::optional<AskedSize> askedSize;
  bool windowChanging();
  std::optional<SDL_Rect> windowedSize;  // the window's size before full screen, to return to
  std::function<void(bool)> fullscreenListener;

  // Each platform's own file defines these.
  static std::pair<int, int> defaultWindow(const PlatformOptions& options);
  // The window's flags: made for GL from the start where a GPU may draw, since SDL would
  // otherwise remake it for the renderer, hiding and showing it (a pause before the game began).
  static Uint32 windowFlags(const PlatformOptions& options);
  static Owned<SDL_Renderer> makeRenderer(SDL_Window* window, const PlatformOptions& options);
  void opened();                         // once everything is made
  bool dropped(const SDL_Event& event);  // an event this platform does not pass on
};

}  // namespace rt::sdl
