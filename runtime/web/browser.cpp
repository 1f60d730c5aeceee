/*
 * Carries calls both ways between the C++ program and the page's Module.rtWeb object. Going out,
 * rt::web functions forward to small JavaScript bodies: the EM_ASYNC_JS ones suspend the C++ call
 * stack until their promise settles, the EM_JS ones return without suspending. Coming in, the page
 * calls the exported extern "C" functions; the display tree and hit test answer through callbacks
 * that the set functions store here. Mirror input is not pushed in: it waits on the page until
 * deliverMirrorInput takes it.
 */
#include "runtime/web/browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>

#include "runtime/diag.h"

// The JavaScript halves live in browser.pre.js, as Module.rtWeb.
EM_ASYNC_JS(void, rt_web_wait, (double ms), { await Module.rtWeb.wait(ms); });
EM_ASYNC_JS(void, rt_web_wait_storage, (), { await Module.rtWeb.storage.idle(); });
EM_JS(void, rt_web_wake, (), { Module.rtWeb.wake(); });
EM_JS(bool, rt_web_file_in, (const char* path),
      { return Module.rtWeb.files.in(UTF8ToString(path)); });
EM_JS(bool, rt_web_all_files_in, (), { return Module.rtWeb.files.allIn(); });
EM_ASYNC_JS(void, rt_web_await_file, (const char* path),
            { await Module.rtWeb.files.arrival(UTF8ToString(path)); });
EM_JS(bool, rt_web_overdue, (), { return Module.rtWeb.overdue(); });
EM_JS(bool, rt_web_storage_busy, (), { return Module.rtWeb.storage.busy; });
// Reading the problem clears it, so each one is handed over once. The text is copied to the C++
// heap with one byte more for the terminating zero, and the caller must free that buffer; null
// means nothing to report.
EM_JS(char*, rt_web_storage_problem, (), {
  const text = Module.rtWeb.storage.problem;
  if (!text) return 0;
  Module.rtWeb.storage.problem = "";
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, rt_web_console_info, (const char* line), { Module.rtWeb.info(UTF8ToString(line)); });
EM_JS(void, rt_web_open_url, (const char* url), { Module.rtWeb.openUrl(UTF8ToString(url)); });
EM_JS(void, rt_web_fullscreen_on_touch, (), { Module.rtWeb.fullscreenOnTouch(); });
EM_JS(void, rt_web_frame_drawn, (double startMs), { Module.rtWeb.frameDrawn(startMs); });
EM_JS(void, rt_web_sound_wanted, (), { Module.rtWeb.sound.wanted(); });
EM_JS(void, rt_web_sound_idle, (), { Module.rtWeb.sound.idle(); });
EM_JS(int, rt_web_turn_change, (), { return Module.rtWeb.turn.change(); });
EM_JS(void, rt_web_show_mirror, (const char* json),
      { Module.rtWeb.mirror.show(UTF8ToString(json)); });
EM_JS(void, rt_web_announce, (const char* text),
      { Module.rtWeb.mirror.announce(UTF8ToString(text)); });
EM_JS(int, rt_web_mirror_input, (), { return Module.rtWeb.mirror.take(); });

namespace {

// Empty until setMirrorInput assigns through this reference, so deliverMirrorInput tests it before
// each call.
std::function<void(bool, std::size_t)>& mirrorInput() {
  static std::function<void(bool, std::size_t)> handler;
  return handler;
}

std::function<std::string()>& treeProvider() {
  static std::function<std::string()> provider;
  return provider;
}

std::function<std::string(double, double)>& hitProbe() {
  static std::function<std::string(double, double)> probe;
  return probe;
}

}  // namespace

// Called by the page (Module.rtWeb.displayTree) and by the storage code for its reports.
extern "C" {

// The static string keeps the returned pointer valid until the next call. With no provider, or
// when it throws a std::exception, the page gets null rather than the text of an earlier call.
EMSCRIPTEN_KEEPALIVE const char* rt_web_display_tree() {
  static std::string text;
  if (!treeProvider()) return nullptr;
  try {
    text = treeProvider()();
  } catch (const std::exception& e) {
    rt::diag(std::string("cannot dump the display tree: ") + e.what());
    return nullptr;
  }
  return text.c_str();
}

// A missing probe gives an empty string, not null as for the tree: the same answer as a touch that
// reaches nothing.
EMSCRIPTEN_KEEPALIVE const char* rt_web_hit_at(double x, double y) {
  static std::string name;
  name = hitProbe() ? hitProbe()(x, y) : std::string();
  return name.c_str();
}

EMSCRIPTEN_KEEPALIVE void rt_web_diag(const char* line) {
  rt::diag(line);
}

}  // extern "C"

namespace rt::web {

void wait(double timeoutMs) {
  rt_web_wait(timeoutMs);
}

void wake() {
  rt_web_wake();
}

bool overdueYield() {
  return rt_web_overdue();
}

bool storageBusy() {
  return rt_web_storage_busy();
}

void waitForStorage() {
  // Asking first spares the suspension when no save is under way.
  if (rt_web_storage_busy()) rt_web_wait_storage();
}

std::string storageProblem() {
  char* text = rt_web_storage_problem();
  if (text == nullptr) return {};
  std::string out(text);
  std::free(text);
  return out;
}

bool fileIn(const std::string& path) {
  return rt_web_file_in(path.c_str());
}

bool allFilesIn() {
  return rt_web_all_files_in();
}

void awaitFile(const std::string& path) {
  // A file already in returns at once, without suspending.
  if (!rt_web_file_in(path.c_str())) rt_web_await_file(path.c_str());
}

std::pair<int, int> canvasSize() {
  // Both stay 0 if the canvas is not found. CSS sizes can be fractional, so they are rounded to
  // the nearest whole pixel: 359.6 gives 360, where a plain cast would give 359.
  double width = 0, height = 0;
  emscripten_get_element_css_size("#canvas", &width, &height);
  return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

void openUrl(const std::string& url) {
  rt_web_open_url(url.c_str());
}

void consoleInfo(const std::string& line) {
  rt_web_console_info(line.c_str());
}

void fullscreenOnTouch() {
  rt_web_fullscreen_on_touch();
}

void soundWanted() {
  rt_web_sound_wanted();
}

int turnChange() {
  return rt_web_turn_change();
}

void soundIdle() {
  rt_web_sound_idle();
}

double frameStarts() {
  return emscripten_get_now();
}

void frameDrawn(double startMs) {
  rt_web_frame_drawn(startMs);
}

void setDisplayTree(std::function<std::string()> provider) {
  treeProvider() = std::move(provider);
}

void setHitProbe(std::function<std::string(double, double)> probe) {
  hitProbe() = std::move(probe);
}

}  // namespace rt::web

namespace rt::web {

void showMirror(const std::string& description) {
  rt_web_show_mirror(description.c_str());
}

void announce(const std::string& text) {
  rt_web_announce(text.c_str());
}

void setMirrorInput(std::function<void(bool press, std::size_t index)> handler) {
  mirrorInput() = std::move(handler);
}

void deliverMirrorInput() {
  // Each request: its item's index times two, plus one for a press; below 0 when none is left.
  for (int request = rt_web_mirror_input(); request >= 0; request = rt_web_mirror_input()) {
    // Without a handler the request is dropped, as it has already been taken from the page.
    // Request 7 is item 3 pressed, request 6 is item 3 focused.
    if (mirrorInput()) {
      mirrorInput()((request & 1) != 0, static_cast<std::size_t>(request / 2));
    }
  }
}

}  // namespace rt::web
