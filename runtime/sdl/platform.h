// The desktop (and, one port away, phone) platform on SDL2: a letterboxed portrait window, the
// mouse as the finger, SDL_mixer sound, and the native bits main needs (platform name, links,
// the per-user folder).
//
//   auto platform = Platform::open(options, error);   // null: `error` says why
//   auto [pw, ph] = platform->pixelSize();            // choose the content area from these
//   platform->setContentSize(w, h);                   // fixes the letterbox
//   then drive it as an rt::Backend; platform->audio() plays the sounds.
//
// SDL is one per process: open one Platform at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/audio.h"
#include "runtime/backend.h"
#include "runtime/key_focus.h"
#include "runtime/sdl/frame.h"

namespace rt::sdl {

using PadLetters = std::map<std::string, char, std::less<>>;

struct PlatformOptions {
  bool headless = false;  // SDL's offscreen video; the dummy audio driver unless one is chosen
  // "auto": a GPU's renderer where one works, else software (with headless: software, unless
  // SDL_RENDER_DRIVER names one); or SDL's name of one: "software", "opengl", "opengles2".
  std::string renderer = "auto";
  std::optional<std::pair<int, int>> window;  // pixels; default: a 9:16 desktop-sized window
  std::filesystem::path assetsDir;
  std::map<std::string, std::string, std::less<>> fonts;  // game font name -> fontconfig pattern
  // game font name -> faces for texts its own face lacks a character of (other scripts)
  std::map<std::string, std::vector<std::string>, std::less<>> fontFallbacks;
  std::string title;  // the window's
  // The desktop's name for the window (X11 WM_CLASS, Wayland app id), to match the menu entry;
  // empty: SDL's default. An SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS set by the user
  // wins.
  std::string windowClass;
  std::string_view iconPng;  // the window's icon; read during open() only
  // Game controller buttons, by SDL's names ("x", "rightshoulder"...), that press a letter key.
  PadLetters padLetters;
};

// The folder the running program lies in, as SDL finds it (no SDL start needed); empty when
// the platform cannot say.
std::filesystem::path executableFolder();

class Platform final : public Backend {
 public:
  // Null when no window can be opened; without a display `error` names --headless.
  static std::unique_ptr<Platform> open(const PlatformOptions& options, std::string& error);
  ~Platform() override;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  std::pair<int, int> pixelSize() const;  // the renderer's output, in device pixels
  // The content area, chosen once; resizing the window letterboxes the same area anew.
  void setContentSize(int width, int height);

  Audio& audio();
  std::string platformName() const;
  bool openUrl(const std::string& url);
  // In the browser, the page's mirror of the picture for assistive technology, kept up to date
  // for as long as it lives; what its elements press comes in with the input. None on the
  // desktop.
  class Mirror {
   public:
    virtual ~Mirror() = default;
  };
  std::unique_ptr<Mirror> mirror(Engine& engine, KeyFocus& focus);
  // Between the long steps of start-up: in the browser the page runs for a moment (its input,
  // its downloads), so no step holds it up for long; nothing on a desktop.
  static void letPageRun();
  // The per-user folder of `application` by `organisation`; empty when SDL cannot make one.
  std::filesystem::path prefPath(const std::string& organisation,
                                 const std::string& application) const;

  // Backend. pumpEvents is false from the moment the window is closed.
  bool pumpEvents(Engine& engine, double timeoutMs) override;
  void render(Engine& engine) override;
  bool writeScreenshot(Engine& engine, const std::filesystem::path& png) override;
  double nowMs() override;
  double earlyWakeMs() const override;
  const Viewport& viewport() const override;
  TextMetrics& textMetrics() override;
  const AssetPaths& assets() const override;
  std::string rendererName() const override;  // SDL's name of the renderer in use
  void scriptEnded(Engine& engine) override;
  bool pressKey(std::string_view name) override;
  void changeWindow(WindowChange change) override;
  std::string pad(std::string_view action) override;
  bool windowChanging() override;

  // A short rumble on every game controller that has one.
  void rumble(int ms);

  // Full screen at the desktop's size, or the window. The listener hears each change the
  // player makes (F11, Alt+Enter), not those asked for here.
  bool fullscreen() const;
  void setFullscreen(bool full);
  void setFullscreenListener(std::function<void(bool full)> listener);

  // Draws the current frame and returns its pixels (also what writeScreenshot saves).
  std::optional<Frame> captureFrame(Engine& engine);

  // How far the coming screens have been made ready ahead, and what frames have found of it.
  struct Ahead {
    unsigned steps = 0;               // pieces of work done ahead, over every coming screen
    bool pending = false;             // the engine's coming screen is not ready yet
    std::uint64_t textsMade = 0;      // text rasters made so far, ahead or in frames
    std::uint64_t keptFound = 0;      // frames' looks for kept compositions that found one
    std::size_t kept = 0;             // compositions kept
    std::uint64_t imagesDecoded = 0;  // picture files decoded on the loop's thread
    std::uint64_t copiesScaled = 0;   // pictures scaled to a size they are drawn at
    std::size_t imageBytes = 0;       // of every picture's texture kept
  };
  Ahead ahead() const;

 private:
  struct State;
  explicit Platform(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace rt::sdl
