// Why a script line failed; the runner prefixes the line number.
#pragma once

#include <stdexcept>

namespace rt::drive {

struct DriveError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace rt::drive
