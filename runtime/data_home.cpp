/*
 * Removes XDG_DATA_HOME from the environment unless it holds an absolute path.
 */
#include "runtime/data_home.h"

#include <cstdlib>

namespace rt {

void dropInvalidDataHome() {
  const char* home = std::getenv("XDG_DATA_HOME");
  if (home != nullptr && home[0] != '/') ::unsetenv("XDG_DATA_HOME");
}

}  // namespace rt
