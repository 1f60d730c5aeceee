// The languages the build ships besides English: each one's catalogue and question bank, as
// texts: built into the desktop program (generated from po/ and data/<lang>/); in the browser,
// the one language the page downloaded (app/web/).
#pragma once

#include <string_view>
#include <vector>

namespace kestrand {

struct LanguageData {
  std::string_view code;       // as po/LINGUAS names it, e.g. "de"
  std::string_view catalogue;  // the .po file's text
  std::string_view bank;       // the bank's JSON; empty when it has none (English questions)
};

const std::vector<LanguageData>& builtInLanguages();

}  // namespace kestrand
