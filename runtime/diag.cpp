/*
 * Writes lines behind one shared prefix, with note falling back to diag outside a browser build.
 */
#include "runtime/diag.h"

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

void diag(std::string_view line) {
  std::cerr << prefix() << line << '\n';
  std::cerr.flush();
}

void note(std::string_view line) {
#ifdef __EMSCRIPTEN__
  web::consoleInfo(prefix() + std::string(line));
#else
  diag(line);
#endif
}

}  // namespace rt
