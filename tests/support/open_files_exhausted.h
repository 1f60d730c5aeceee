// Lowers the limit of open files so that the next open fails with EMFILE, as a busy process
// would see; restores it when done.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <iostream>

namespace testing_support {

class OpenFilesExhausted {
 public:
  OpenFilesExhausted() {
    // NOTE: the undefined-behaviour sanitizer checks a stream's type on its first use and needs
    // a pipe to do so; with no descriptor left it would report a false fault, so use it first.
    std::cerr.flush();
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit tight = saved_;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree);
    ::setrlimit(RLIMIT_NOFILE, &tight);
  }
  ~OpenFilesExhausted() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
  OpenFilesExhausted(const OpenFilesExhausted&) = delete;
  OpenFilesExhausted& operator=(const OpenFilesExhausted&) = delete;

 private:
  rlimit saved_{};
};

}  // namespace testing_support
