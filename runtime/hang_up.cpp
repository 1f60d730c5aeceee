/*
 * Puts a handler on SIGHUP that raises SIGTERM afresh, so SIGTERM's own handler may be installed
 * before or after this call.
 */
#include "runtime/hang_up.h"

#include <signal.h>

namespace rt {
namespace {

void onHangUp(int) {
  ::raise(SIGTERM);  // async-signal-safe; runs whatever handles SIGTERM now
}

}  // namespace

void hangUpAsTerminate() {
  struct sigaction current {};
  if (::sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = onHangUp;
  sigemptyset(&action.sa_mask);
  // Restartable system calls the hang-up interrupts resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace rt
