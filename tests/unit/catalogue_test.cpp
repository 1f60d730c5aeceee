// Reading gettext catalogues and choosing the player's language.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/language.h"
#include "app/language_data.h"
#include "runtime/catalogue.h"
#include "runtime/language.h"

namespace {

// The header entry: an empty msgid whose msgstr carries the metadata lines, closed by a blank
// line. It goes in front of a case's own entries, so that a refusal below comes from the fault its
// label names and not from a missing header.
constexpr const char* kHeader =
    "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\"Content-Type: text/plain; "
    "charset=UTF-8\\n\"\n\n";

// A failed parse is reported with the parser's own error, and the empty catalogue then stands in,
// so the caller's checks still run instead of reading an optional that holds nothing.
rt::Catalogue parsed(const std::string& body) {
  std::string error;
  auto catalogue = rt::Catalogue::parsePo(kHeader + body, error);
  EXPECT_TRUE(catalogue.has_value()) << error;
  return catalogue.value_or(rt::Catalogue{});
}

TEST(Catalogue, TranslatesWhatItHoldsAndLeavesTheRestAsGiven) {
  const rt::Catalogue words = parsed(
      "#: screens/a.cpp\nmsgid \"Play\"\nmsgstr \"Spielen\"\n\n"
      "msgid \"\"\n\"two \"\n\"lines\\n\\\"quoted\\\"\"\nmsgstr \"zwei "
      "\"\n\"Zeilen\\n\\\"zitiert\\\"\"\n\n"
      "#, fuzzy\nmsgid \"Cancel\"\nmsgstr \"Abbruch?\"\n\n"
      "msgid \"Next\"\nmsgstr \"\"\n\n"
      "msgctxt \"button\"\nmsgid \"Start\"\nmsgstr \"Los\"\n\n"
      "msgid \"%d apple\"\nmsgid_plural \"%d apples\"\nmsgstr[0] \"%d Apfel\"\nmsgstr[1] \"%d "
      "Äpfel\"\n");
  EXPECT_EQ(words.language(), "de");
  EXPECT_EQ(words("Play"), "Spielen");
  // Adjacent quoted strings are joined and their escapes decoded before the text becomes a key:
  // "", "two " and "lines\n\"quoted\"" are looked up as one string with a real line break in it.
  EXPECT_EQ(words("two lines\n\"quoted\""), "zwei Zeilen\n\"zitiert\"");
  EXPECT_EQ(words("Cancel"), "Cancel") << "a fuzzy entry is not trusted";
  EXPECT_EQ(words("Next"), "Next") << "an untranslated entry shows its source";
  EXPECT_EQ(words("Start"), "Start") << "a text with a context is only that context's";
  // A plural entry is found by its singular msgid and answers with msgstr[0].
  EXPECT_EQ(words("%d apple"), "%d Apfel");
  EXPECT_EQ(words("Unknown"), "Unknown");
  EXPECT_EQ(rt::Catalogue{}("Play"), "Play");
  EXPECT_TRUE(rt::Catalogue{}.language().empty());
}

TEST(Catalogue, RefusesWhatIsNotACatalogue) {
  // The first two cases bring their own text because the header itself is at fault; the last puts
  // a stray string ahead of a good header.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"no header", "msgid \"a\"\nmsgstr \"b\"\n"},
      {"another charset",
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n"},
      {"an unterminated string", std::string(kHeader) + "msgid \"a\nmsgstr \"b\"\n"},
      {"an unknown escape", std::string(kHeader) + "msgid \"a\\q\"\nmsgstr \"b\"\n"},
      {"a lone msgid", std::string(kHeader) + "msgid \"a\"\n"},
      {"a repeated msgstr", std::string(kHeader) + "msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n"},
      {"an unknown keyword", std::string(kHeader) + "msgid \"a\"\nmsgtext \"b\"\n"},
      {"a string before any keyword", "\"b\"\n" + std::string(kHeader)},
  };
  for (const auto& [why, text] : cases) {
    std::string error;
    EXPECT_FALSE(rt::Catalogue::parsePo(text, error).has_value()) << why;
    EXPECT_FALSE(error.empty()) << why;
  }
}

TEST(Catalogue, PutsTheNumberWhereTheFormatSays) {
  // The number replaces the %d and nothing else, so the literal 50 stays, and a format without a
  // %d comes back unchanged.
  EXPECT_EQ(rt::withNumber("%d /50 Correct", 7), "7 /50 Correct");
  EXPECT_EQ(rt::withNumber("Richtig: %d von 50", 50), "Richtig: 50 von 50");
  EXPECT_EQ(rt::withNumber("none", 3), "none");
}

TEST(Language, TheLocaleIsReadAsGettextReadsIt) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string chosen;
  };
  // LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE is a list tried in order ahead of them:
  // pt_BR:fr:de passes over pt, which is not shipped, and stops at fr, while en_GB:de stops at en
  // because English counts as a match.
  const std::vector<Case> cases = {
      {{}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ru_RU.UTF-8"}}, "ru"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pt_BR:fr:de"}}, "fr"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en_GB:de"}}, "en"},
      {{{"LANG", "C"}, {"LANGUAGE", "de"}}, "en"},  // LANGUAGE counts only under a real locale
      {{{"LC_ALL", "POSIX"}, {"LANG", "fr_FR"}}, "en"},
      {{{"LANG", "ja_JP.UTF-8"}}, "en"},
      {{{"LANG", "RU_ru"}}, "ru"},
  };
  for (const Case& c : cases) {
    // Stands in for getenv, with null for an unset name. The pointers it returns point into the
    // case's own map, which outlives the call.
    const auto wishes = rt::localeWishes([&](const char* name) -> const char* {
      const auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    });
    std::ostringstream shown;
    for (const auto& [k, v] : c.env) shown << k << "=" << v << " ";
    EXPECT_EQ(kestrand::chooseLanguage(std::nullopt, wishes), c.chosen) << shown.str();
  }
}

TEST(Language, TheCommandLineOverridesTheLocaleAndUnknownIsEnglish) {
  // Any value given, even an empty or unknown one, settles the matter: "xx" yields English and
  // does not fall back to the German locale. Only nullopt leaves the choice to the locale.
  EXPECT_EQ(kestrand::chooseLanguage("fr", {"de_DE.UTF-8"}), "fr");
  EXPECT_EQ(kestrand::chooseLanguage("ru-RU", {}), "ru");
  EXPECT_EQ(kestrand::chooseLanguage("en", {"de_DE.UTF-8"}), "en");
  EXPECT_EQ(kestrand::chooseLanguage("xx", {"de_DE.UTF-8"}), "en");
  EXPECT_EQ(kestrand::chooseLanguage("", {"de_DE.UTF-8"}), "en");
  EXPECT_EQ(rt::languageOf("de_AT.UTF-8@euro"), "de");
  EXPECT_EQ(rt::languageOf("C.UTF-8"), "");
}

// Every shipped catalogue reads, is complete and is the language it says it is.
TEST(Language, EveryShippedCatalogueIsWhole) {
  std::ifstream pot(std::string(KESTRAND_SOURCE_DIR) + "/po/kestrand.pot");
  std::stringstream text;
  text << pot.rdbuf();
  // The template's source texts, as written (escapes and all: only their number counts).
  std::vector<std::string> sources;
  std::istringstream lines(text.str());
  std::string line, current;
  bool inId = false;
  while (std::getline(lines, line)) {
    if (line.rfind("msgid ", 0) == 0) {
      inId = true;
      // Drops the seven characters of msgid, space and quote, and the closing quote: a
      // 12-character line holding "Play" gives substr(7, 4). A msgid_plural line does not match
      // the prefix, as it has an underscore where the space would be, so a plural entry counts
      // once.
      current = line.substr(7, line.size() - 8);
    } else if (inId && !line.empty() && line[0] == '"') {
      current += line.substr(1, line.size() - 2);
    } else if (inId) {
      // The first line that is neither a msgid nor a continuation ends the source text. The
      // header's msgid is empty and is not counted.
      inId = false;
      if (!current.empty()) sources.push_back(current);
    }
  }
  // A template that could not be opened yields no sources, and the test stops here.
  ASSERT_GT(sources.size(), 60u);
  ASSERT_EQ(kestrand::shippedLanguages(), (std::vector<std::string>{"en", "de", "fr", "ru"}));
  for (const kestrand::LanguageData& data : kestrand::builtInLanguages()) {
    const kestrand::Language language = kestrand::openLanguage(std::string(data.code));
    EXPECT_EQ(language.code, data.code);
    EXPECT_EQ(language.words.language(), data.code);
    EXPECT_EQ(language.words.size(), sources.size()) << data.code << ": every text translated";
  }
}

}  // namespace
