// Speech through the desktop's speech service (speech-dispatcher), for a player who cannot see
// the picture. Optional twice over: a build without the service's client library has only the
// silent kind, and where no service answers the game stays silent and says so once on stderr.
#pragma once

#include <memory>
#include <string>

namespace rt {

class Speech {
 public:
  virtual ~Speech() = default;
  // Queued after what is being said; never waits for the words to be spoken.
  virtual void say(const std::string& text) = 0;
};

// The service's speech, or null (with a diagnostic) where there is none to be had.
std::unique_ptr<Speech> openSpeech(const std::string& clientName);

}  // namespace rt
