// Kestrand Trivia: reads the command line, opens the platform, runs start-up and the loop.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/content_area.h"
#include "app/fonts.h"
#include "app/language.h"
#include "app/startup.h"
#include "app/window_icon.h"
#include "build_settings.h"
#include "game/bank_data.h"
#include "game/bank_validator.h"
#include "runtime/accessible_view.h"
#include "runtime/box_store.h"
#include "runtime/console.h"
#include "runtime/data_home.h"
#include "runtime/desktop_native.h"
#include "runtime/diag.h"
#include "runtime/drive/script.h"
#include "runtime/hang_up.h"
#include "runtime/language.h"
#include "runtime/loop.h"
#include "runtime/player_settings.h"
#include "runtime/random.h"
#include "runtime/sdl/platform.h"
#include "runtime/speech/speech.h"
#include "runtime/stand_in_ads.h"
#include "screens/game.h"
#include "screens/lifeline_table.h"

namespace {

namespace fs = std::filesystem;

// A bank is checked by the rules of the language --lang names (English without it).
const kestrand::BankLanguage& bankRules(const std::string& code) {
  const kestrand::BankLanguage* rules = kestrand::bankLanguage(code);
  return rules != nullptr ? *rules : kestrand::englishBank();
}

int checkBank(const kestrand::CommandLine& line) {
  std::vector<std::string> faults;
  const std::string code =
      line.language ? kestrand::chooseLanguage(line.language, {}) : kestrand::kSourceLanguage;
  const bool valid =
      kestrand::loadBankFile(*line.checkBankFile, faults, bankRules(code)).has_value();
  for (const std::string& fault : faults) rt::diag(fault);
  return valid ? 0 : 1;
}

std::optional<kestrand::QuestionBank> loadBank(const kestrand::CommandLine& line,
                                               const kestrand::Language& language) {
  std::vector<std::string> faults;
  const std::string_view json =
      language.bankJson.empty() ? kestrand::builtInBankJson() : language.bankJson;
  const kestrand::BankLanguage& rules = bankRules(language.code);
  auto bank = line.bankFile ? kestrand::loadBankFile(*line.bankFile, faults, rules)
                            : kestrand::parseBank(json, faults, rules);
  if (!bank) {
    rt::diag("the question bank is invalid:");
    for (const std::string& fault : faults) rt::diag(fault);
  }
  return bank;
}

// The assets: as given, else beside the executable, else where the install put them (found
// from the executable's folder first, so a moved tree or a package still finds them), else the
// source tree.
fs::path findAssets(const kestrand::CommandLine& line) {
  // A folder given by hand is returned without the startPage.png test, so a mistyped one isn't
  // quietly replaced by another.
  if (line.assetsDir) return *line.assetsDir;
  std::vector<fs::path> candidates;
  // With an empty folder, the join below would give the relative path "assets", which depends on
  // where the program was started.
  if (const fs::path bin = rt::sdl::executableFolder(); !bin.empty()) {
    candidates.push_back(bin / "assets");
    candidates.push_back((bin / KESTRAND_ASSETS_FROM_BINARY).lexically_normal());
  }
  candidates.emplace_back(KESTRAND_INSTALL_ASSETS);
  candidates.emplace_back(KESTRAND_SOURCE_ASSETS);
  std::error_code ec;
  for (const fs::path& dir : candidates) {
    // One known image marks a real assets folder. The overload with an error code returns false
    // instead of throwing, so a folder that can't be examined just passes the search on to the
    // next.
    if (fs::is_regular_file(dir / "startPage.png", ec)) return dir;
  }
  return KESTRAND_SOURCE_ASSETS;
}

// The kept settings applied at start (the command line's own for this run first), then each
// change the player makes kept, for as long as this lives.
class KeepingSettings {
 public:
  KeepingSettings(rt::SettingsBox& box, rt::sdl::Platform& platform,
                  const kestrand::CommandLine& line)
      : box_(box), platform_(platform) {
    platform.audio().setMuted(line.mute || box.kept().muted);
    if (line.fullscreen.value_or(box.kept().fullscreen)) platform.setFullscreen(true);
    platform.audio().setMuteListener(
        [this](bool muted) { keep(&rt::PlayerSettings::muted, muted); });
    platform.setFullscreenListener(
        [this](bool full) { keep(&rt::PlayerSettings::fullscreen, full); });
  }
  ~KeepingSettings() {
    platform_.audio().setMuteListener({});
    platform_.setFullscreenListener({});
  }
  KeepingSettings(const KeepingSettings&) = delete;
  KeepingSettings& operator=(const KeepingSettings&) = delete;

 private:
  // One setting changed by the player; the other stays as kept, whatever this run started with.
  void keep(bool rt::PlayerSettings::*setting, bool value) {
    rt::PlayerSettings next = box_.kept();
    next.*setting = value;
    box_.keep(next);
  }

  rt::SettingsBox& box_;
  rt::sdl::Platform& platform_;
};

// The window (or the offscreen one), its content area chosen; null after saying why not.
std::unique_ptr<rt::sdl::Platform> openPlatform(const kestrand::CommandLine& line) {
  rt::sdl::PlatformOptions options;
  options.headless = line.headless;
  options.renderer = line.renderer;
  options.window = line.window;
  options.assetsDir = findAssets(line);
  for (const auto& [name, face] : kestrand::fonts::kFaces) options.fonts.emplace(name, face);
  for (const auto& [name, face] : kestrand::fonts::kFallbacks) {
    options.fontFallbacks[name].emplace_back(face);
  }
  options.title = "Kestrand Trivia";
  options.windowClass = KESTRAND_APP_ID;  // the menu entry's StartupWMClass
  options.iconPng = kestrand::windowIconPng();
  for (const kestrand::LifelineRow& row : kestrand::lifelineTable()) {
    options.padLetters.emplace(row.padButton, row.key);
  }
  std::string error;
  auto platform = rt::sdl::Platform::open(options, error);
  if (!platform) {
    rt::diag(error);
    return nullptr;
  }
  const auto [pixelWidth, pixelHeight] = platform->pixelSize();
  const kestrand::ContentSize content = kestrand::contentSizeFor(pixelWidth, pixelHeight);
  platform->setContentSize(content.width, content.height);
  return platform;
}

fs::path dataFolder(const kestrand::CommandLine& line, const rt::sdl::Platform& platform) {
  fs::path dataDir =
      line.dataDir ? fs::path(*line.dataDir) : platform.prefPath("fernwick", "kestrand");
  if (dataDir.empty()) {
    dataDir = fs::current_path() / "kestrand-data";
    rt::diag("no per-user folder; keeping the counters in " + dataDir.string());
  }
  return dataDir;
}

// What a player who cannot see the picture is given, for as long as it lives: the page's mirror
// in a browser, and speech on request on a desktop.
class ForTheEar {
 public:
  ForTheEar(const kestrand::CommandLine& line, rt::Engine& engine, rt::sdl::Platform& sdl,
            rt::KeyFocus& focus)
      : mirror_(sdl.mirror(engine, focus)),
        speech_(line.speak ? rt::openSpeech("kestrand") : nullptr) {
    if (!speech_) return;
    aloud_.emplace(engine, focus, sdl.textMetrics(),
                   rt::AccessibleView::Listener{
                       .changed = nullptr,
                       .announce = [this](const std::string& text) { speech_->say(text); }});
  }
  ForTheEar(const ForTheEar&) = delete;
  ForTheEar& operator=(const ForTheEar&) = delete;

 private:
  std::unique_ptr<rt::sdl::Platform::Mirror> mirror_;
  std::unique_ptr<rt::Speech> speech_;
  std::optional<rt::AccessibleView> aloud_;
};

// The loop until the window closes, or the automation script until its end.
int run(const kestrand::CommandLine& line, rt::Engine& engine, rt::sdl::Platform& sdl) {
  if (!line.driveFile) {
    rt::runLoop(engine, sdl);
    return 0;
  }
  rt::drive::Options driveOptions;
  driveOptions.timeScale = line.timeScale;
  if (*line.driveFile == "-") return rt::drive::runScript(engine, sdl, std::cin, driveOptions);
  std::ifstream script(*line.driveFile);
  if (!script) {
    rt::diag("cannot read the automation script " + *line.driveFile);
    return 1;
  }
  return rt::drive::runScript(engine, sdl, script, driveOptions);
}

int play(const kestrand::CommandLine& line) {
  kestrand::Language language = kestrand::openLanguage(kestrand::chooseLanguage(
      line.language, rt::localeWishes([](const char* name) { return std::getenv(name); })));
  auto bank = loadBank(line, language);
  if (!bank) return 1;
  rt::sdl::Platform::letPageRun();
  rt::dropInvalidDataHome();  // before SDL reads it
  auto platform = openPlatform(line);
  if (!platform) return 2;
  rt::sdl::Platform::letPageRun();
  rt::sdl::Platform& sdl = *platform;
  const fs::path dataDir = dataFolder(line, sdl);
  const rt::Viewport& view = sdl.viewport();
  rt::Engine engine(static_cast<float>(view.contentWidth), static_cast<float>(view.contentHeight));
  rt::Random random = line.seed ? rt::Random(*line.seed) : rt::Random();
  rt::StdoutConsole console;
  rt::StandInAds ads;
  rt::DesktopNative native(
      line.platform.value_or(sdl.platformName()), !line.headless,
      [&sdl](const std::string& url) { sdl.openUrl(url); }, [&sdl](int ms) { sdl.rumble(ms); });
  const kestrand::Services services{engine, sdl.audio(), native,           ads,
                                    random, console,     sdl.textMetrics()};

  // A player at a window sees where each advertisement would stand; automation never does.
  if (!line.headless && !line.driveFile)
    ads.showCards(engine, kestrand::fonts::kArial, language.words);

  rt::BoxStore boxes(dataDir);
  rt::SettingsBox kept(boxes);
  const KeepingSettings keeping(kept, sdl, line);
  kestrand::GameState state;
  const kestrand::Settings settings{{kestrand::build::kAdIdAndroid, kestrand::build::kAdIdOther},
                                    kestrand::build::kStoreBaseUrl,
                                    dataDir,
                                    std::move(language.words)};
  engine.setReducedMotion(line.reduceMotion);
  const auto session = kestrand::startUp(services, boxes, *bank, state, settings);
  rt::sdl::Platform::letPageRun();
  const ForTheEar ear(line, engine, sdl, session->keys.focus());
  rt::sdl::Platform::letPageRun();
  return run(line, engine, sdl);
}

}  // namespace

int main(int argc, char** argv) {
  rt::setDiagPrefix("kestrand: ");
  rt::hangUpAsTerminate();
  std::string error;
  auto line = kestrand::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    rt::diag(error);
    std::cerr << kestrand::usage() << '\n';
    return 2;
  }
  if (line->help) {
    std::cout << kestrand::help() << std::endl;
    return 0;
  }
  if (line->version) {
    std::cout << "Kestrand Trivia " << kestrand::build::kVersion << std::endl;
    return 0;
  }
  try {
    if (line->checkBankFile) return checkBank(*line);
    return play(*line);
  } catch (const std::exception& e) {
    // Nothing should get here; if something does, say what instead of aborting unseen.
    rt::diag(std::string("stopped: ") + e.what());
    return 1;
  }
}
