// A build without the speech service's client library: speech is asked for and not to be had.
#include "runtime/diag.h"
#include "runtime/speech/speech.h"

namespace rt {

std::unique_ptr<Speech> openSpeech(const std::string&) {
  diag("this build cannot speak (it was made without speech-dispatcher's client library)");
  return nullptr;
}

}  // namespace rt
