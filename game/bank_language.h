// What a question bank in one language may hold: the characters the faces of that language
// show, and how long its texts may be. English, the source, is also the one checked for
// giveaways between its words.
#pragma once

#include <string_view>

namespace kestrand {

struct BankLanguage {
  std::string_view code;     // "en", "de", ...
  bool (*allows)(char32_t);  // beyond the control characters, refused everywhere
  std::string_view allowed;  // how a fault names what is allowed
  int lengthPercent;         // the longest text, against English's limits
  bool wordChecks;           // the checks that read English words
};

const BankLanguage& englishBank();
// The rules of a shipped language's bank; null when there are none.
const BankLanguage* bankLanguage(std::string_view code);

}  // namespace kestrand
