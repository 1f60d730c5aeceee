// Why a script line failed; the runner prefixes the line number.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace rt::drive {

struct DriveError : std::runtime_error {
  explicit DriveError(std::string text) : std::runtime_error(text), message(std::move(text)) {}
  // Whole: a script's bytes may hold a NUL, where what() would stop.
  std::string message;
};

}  // namespace rt::drive
