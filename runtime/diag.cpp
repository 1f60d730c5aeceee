#include "runtime/diag.h"

#include <iostream>
#include <utility>

namespace rt {

namespace {

std::string& prefix() {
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

}  // namespace rt
