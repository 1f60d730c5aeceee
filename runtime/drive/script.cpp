#include "runtime/drive/script.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/diag.h"
#include "runtime/drive/command.h"
#include "runtime/drive/draw_order.h"
#include "runtime/drive/drive_error.h"
#include "runtime/drive/dump.h"
#include "runtime/drive/frame_clock.h"
#include "runtime/drive/target.h"
#include "runtime/loop.h"
#include "runtime/printable.h"

namespace rt::drive {
namespace {

// A change that has not finished by then never will: a fade is a second or so.
constexpr double kSettleLimitMs = 60000;
constexpr std::size_t kTextsListed = 12;

std::string inQuotes(std::string_view text) {
  return "\"" + escapeText(text) + "\"";
}

std::vector<std::string> shownTexts(Engine& engine) {
  std::vector<std::string> texts;
  forEachInDrawOrder(engine.root(), [&](const Node& node) {
    if (node.kind() == Node::Kind::Text && node.shownOnScreen()) {
      texts.push_back(static_cast<const Text&>(node).text);
    }
  });
  return texts;
}

std::string listed(const std::vector<std::string>& texts) {
  if (texts.empty()) return "no text is visible";
  std::string out = "visible:";
  for (std::size_t i = 0; i < texts.size() && i < kTextsListed; ++i) {
    out += (i == 0 ? " " : ", ") + inQuotes(texts[i]);
  }
  if (texts.size() > kTextsListed) out += ", ...";
  return out;
}

// One line into `line`; false at the end of the script. Throws DriveError when the script
// cannot be read (a folder, an I/O error) or a line runs past any sensible length (a device).
bool readLine(std::istream& script, std::string& line) {
  constexpr std::size_t kLongestLine = 64 * 1024;
  line.clear();
  errno = 0;
  for (;;) {
    const std::istream::int_type c = script.get();
    if (c == std::istream::traits_type::eof()) break;
    if (c == '\n') return true;
    if (line.size() == kLongestLine) {
      throw DriveError("longer than " + std::to_string(kLongestLine) + " bytes");
    }
    line += static_cast<char>(c);
  }
  if (script.bad()) {
    const int err = errno;
    throw DriveError(std::string("cannot read the script") +
                     (err != 0 ? std::string(": ") + std::strerror(err) : std::string()));
  }
  return !line.empty();
}

class Runner {
 public:
  Runner(Engine& engine, Backend& backend, const Options& options)
      : engine_(engine), backend_(backend), clock_(engine, backend, options.timeScale) {}

  // Steps the clock until the first screen has been entered. False once the user quit.
  bool start();
  // Runs one command, then lets what it asked for settle. False when the run is to stop.
  bool run(const Command& command);

 private:
  bool settle();
  void execute(const Command& command);
  void writeDump(const std::string& file);

  Engine& engine_;
  Backend& backend_;
  FrameClock clock_;
};

bool Runner::start() {
  for (double waited = 0; !engine_.settled() || engine_.screens().currentName().empty();
       waited += kFrameMs) {
    const bool nothingComing = engine_.settled() && !engine_.nextTimerDue() && !engine_.animating();
    if (nothingComing || waited >= kSettleLimitMs) throw DriveError("no screen was entered");
    if (!clock_.pass(kFrameMs)) return false;
  }
  return true;
}

// A paused game changes nothing until its window comes back: there is nothing to wait for.
bool Runner::settle() {
  for (double waited = 0; !engine_.settled() && !engine_.paused(); waited += kFrameMs) {
    if (waited >= kSettleLimitMs) {
      throw DriveError("the screen change did not finish within " +
                       std::to_string(static_cast<int>(kSettleLimitMs)) + " ms");
    }
    if (!clock_.pass(kFrameMs)) return false;
  }
  // A window change asked for (full screen) is waited for in wall time, no game time passing,
  // so the next line sees the new picture and nothing else has moved meanwhile.
  constexpr double kWindowPollMs = 5;
  while (backend_.windowChanging()) {
    if (!backend_.pumpEvents(engine_, kWindowPollMs)) return false;
  }
  return true;
}

bool Runner::run(const Command& command) {
  using Verb = Command::Verb;
  switch (command.verb) {
    case Verb::Quit:
      return false;
    case Verb::Wait:
      if (!clock_.pass(command.ms)) return false;
      break;
    // Sent down the backend's event queue and delivered at once, as the user's own would be.
    case Verb::Key:
      if (!backend_.pressKey(command.argument)) {
        throw DriveError("no key named " + inQuotes(command.argument));
      }
      if (!clock_.deliver()) return false;
      break;
    case Verb::Window:
      backend_.changeWindow(command.change);
      if (!clock_.deliver()) return false;
      break;
    case Verb::Pad:
      if (const std::string why = backend_.pad(command.argument); !why.empty()) {
        throw DriveError("pad " + command.argument + ": " + why);
      }
      if (!clock_.deliver()) return false;
      break;
    default:
      execute(command);
      break;
  }
  return settle();
}

void Runner::execute(const Command& command) {
  using Verb = Command::Verb;
  const std::string& arg = command.argument;
  switch (command.verb) {
    case Verb::Tap:
    case Verb::Down:
    case Verb::Up: {
      const Point at = locate(engine_, backend_.textMetrics(), command.target);
      if (command.verb != Verb::Up) engine_.touch(TouchPhase::Began, at.x, at.y);
      if (command.verb != Verb::Down) engine_.touch(TouchPhase::Ended, at.x, at.y);
      break;
    }
    case Verb::ExpectScreen:
      if (engine_.screens().currentName() != arg) {
        throw DriveError("expected screen " + inQuotes(arg) + ", the current one is " +
                         inQuotes(engine_.screens().currentName()));
      }
      break;
    case Verb::ExpectText:
    case Verb::ExpectNoText: {
      const std::vector<std::string> texts = shownTexts(engine_);
      const bool shown = std::find(texts.begin(), texts.end(), arg) != texts.end();
      if (command.verb == Verb::ExpectText && !shown) {
        throw DriveError("no visible text " + inQuotes(arg) + " (" + listed(texts) + ")");
      }
      if (command.verb == Verb::ExpectNoText && shown) {
        throw DriveError("text " + inQuotes(arg) + " is visible");
      }
      break;
    }
    case Verb::Goto:
      if (!engine_.screens().has(arg)) throw DriveError("no screen named " + inQuotes(arg));
      if (const std::string why = engine_.screens().unavailable(arg); !why.empty()) {
        throw DriveError("cannot go to " + inQuotes(arg) + " now: " + why);
      }
      engine_.run([&] { engine_.screens().goTo(arg); });
      break;
    case Verb::Screenshot:
      if (!backend_.writeScreenshot(engine_, arg)) throw DriveError("no screenshot written");
      // The frame written is the one now on show: the next step need not draw it again.
      engine_.clearDirty();
      break;
    case Verb::Dump:
      writeDump(arg);
      break;

    case Verb::Wait:
    case Verb::Key:
    case Verb::Window:
    case Verb::Pad:
    case Verb::Quit:
      break;
  }
}

void Runner::writeDump(const std::string& file) {
  std::string text;
  try {
    text = dumpTree(engine_, backend_).dump(2);
  } catch (const nlohmann::json::exception& e) {
    throw DriveError(std::string("cannot dump the display tree: ") + e.what());
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << text << '\n';
  out.close();
  if (!out) throw DriveError("cannot write " + file + ": " + std::strerror(errno));
}

}  // namespace

namespace {

int runLines(Engine& engine, Backend& backend, std::istream& script, const Options& options) {
  Runner runner(engine, backend, options);
  try {
    if (!runner.start()) return 0;
  } catch (const DriveError& error) {
    diag(std::string("drive: ") + withoutControlBytes(error.message));
    return 1;
  }
  std::string line;
  for (int number = 1;; ++number) {
    try {
      if (!readLine(script, line)) return 0;
      const auto command = parseLine(line);
      if (command && !runner.run(*command)) return 0;
    } catch (const DriveError& error) {
      // A script line may hold any bytes; none of them reaches the terminal as a control.
      diag("drive line " + std::to_string(number) + ": " + withoutControlBytes(error.message));
      return 1;
    }
  }
}

}  // namespace

int runScript(Engine& engine, Backend& backend, std::istream& script, const Options& options) {
  const int status = runLines(engine, backend, script, options);
  backend.scriptEnded(engine);
  return status;
}

}  // namespace rt::drive
