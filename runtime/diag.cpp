#include "runtime/diag.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <utility>

#ifdef __EMSCRIPTEN__
#include "runtime/web/browser.h"
#endif

namespace rt {

namespace {

std::string& prefix() {
  // Built on first use, so a call during static initialisation finds it ready.
  static std::string value;
  return value;
}

}  // namespace

void setDiagPrefix(std::string text) {
  prefix() = std::move(text);
}

// NOTE: the prefix, the text and the line break go out in one write, so a line is never cut
// after the prefix by a signal, nor interleaved with another process's on a shared stderr.
void diag(std::string_view line) {
  std::string whole = prefix();
  whole.append(line);
  whole += '\n';
#ifdef __EMSCRIPTEN__
  std::cerr << whole;
  std::cerr.flush();
#else
  std::cerr.flush();  // anything a library left buffered goes first
  std::string_view left = whole;
  while (!left.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, left.data(), left.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere left to say it
    left.remove_prefix(static_cast<std::size_t>(n));
  }
#endif
}

void note(std::string_view line) {
#ifdef __EMSCRIPTEN__
  web::consoleInfo(prefix() + std::string(line));
#else
  diag(line);
#endif
}

}  // namespace rt
