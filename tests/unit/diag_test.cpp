/*
 * Checks that rt::diag sends prefix, text and line break in a single write, even for a long or an
 * empty text.
 */
#include "runtime/diag.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Standard error as a socket that keeps each write a message of its own, so the test sees how
// many writes a diagnostic took.
class WritesOnStderr {
 public:
  WritesOnStderr() {
    // ends_[0] takes the place of standard error and ends_[1] is read by take().
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_), 0);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(ends_[0], STDERR_FILENO);
  }
  ~WritesOnStderr() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  // A copy would restore and close the same descriptors twice.
  WritesOnStderr(const WritesOnStderr&) = delete;
  WritesOnStderr& operator=(const WritesOnStderr&) = delete;

  std::vector<std::string> take() {
    std::vector<std::string> writes;
    // Larger than the longest message sent here, since a SOCK_SEQPACKET read cuts off what does
    // not fit.
    std::vector<char> buffer(1 << 17);
    for (;;) {
      const ssize_t n = ::recv(ends_[1], buffer.data(), buffer.size(), MSG_DONTWAIT);
      // With MSG_DONTWAIT an empty queue gives -1 instead of blocking, which ends the loop.
      if (n <= 0) break;
      writes.emplace_back(buffer.data(), static_cast<std::size_t>(n));
    }
    return writes;
  }

 private:
  int ends_[2] = {-1, -1};
  int saved_ = -1;
};

TEST(DiagTest, EachDiagnosticIsOneWholeWrite) {
  const std::string longLine(20000, 'x');
  WritesOnStderr stderrWrites;
  rt::diag("box file a.json is empty; read as unset");
  rt::diag(longLine);
  rt::diag("");
  EXPECT_EQ(stderrWrites.take(),
            (std::vector<std::string>{"kestrand: box file a.json is empty; read as unset\n",
                                      "kestrand: " + longLine + "\n", "kestrand: \n"}));
}

}  // namespace
