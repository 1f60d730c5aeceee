// The speech service's client library: its connection opened once, never started by us (no
// autospawn: a desktop without the service stays silent rather than launching one).
#include <libspeechd.h>

#include <cstdlib>

#include "runtime/diag.h"
#include "runtime/speech/speech.h"

namespace rt {
namespace {

class DispatcherSpeech final : public Speech {
 public:
  explicit DispatcherSpeech(SPDConnection* connection) : connection_(connection) {}
  ~DispatcherSpeech() override { spd_close(connection_); }
  DispatcherSpeech(const DispatcherSpeech&) = delete;
  DispatcherSpeech& operator=(const DispatcherSpeech&) = delete;

  void say(const std::string& text) override {
    if (failed_) return;
    if (spd_say(connection_, SPD_MESSAGE, text.c_str()) < 0) {
      failed_ = true;
      diag("the speech service stopped answering; the game goes on silent");
    }
  }

 private:
  SPDConnection* connection_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<Speech> openSpeech(const std::string& clientName) {
  char* error = nullptr;
  SPDConnection* connection = spd_open2(clientName.c_str(), "main", nullptr, SPD_MODE_SINGLE,
                                        nullptr, /*autospawn=*/0, &error);
  if (connection == nullptr) {
    diag(std::string("no speech service answers") + (error ? std::string(": ") + error : "") +
         "; the game goes on silent");
    std::free(error);
    return nullptr;
  }
  return std::make_unique<DispatcherSpeech>(connection);
}

}  // namespace rt
