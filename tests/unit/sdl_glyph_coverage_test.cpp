// Every face the game draws with has a glyph for every character its texts use, so no text ever
// shows a missing-glyph box (the bank's typographic apostrophe above all).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/fonts.h"
#include "app/language.h"
#include "app/language_data.h"
#include "game/bank_data.h"
#include "game/bank_validator.h"
#include "runtime/sdl/font_library.h"
#include "screens/cheers.h"

namespace {

// Decodes UTF-8 texts into sets of code points and asks SDL_ttf whether the loaded fonts provide a
// glyph for each. The first test pools the characters of the built-in bank, the cheers, the quips
// and printable ASCII, then holds each face to the whole pool. The second goes language by
// language and text by text, letting the font library choose a face from a fallback chain for that
// one text. Both tests keep the library inside a block of its own, between TTF_Init and TTF_Quit.
void addCodePoints(std::string_view utf8, std::set<char32_t>& out) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. The apostrophe E2 80 99 starts as 2, becomes 0x80 after the second byte and 0x2019
    // after the third.
    char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // The second condition stops a sequence cut off at the end of the text from reading past it.
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    // A newline breaks the line and is not drawn, so no face needs a glyph for it.
    if (cp != '\n') out.insert(cp);
    i += static_cast<std::size_t>(length);
  }
}

std::set<char32_t> everyCharacterTheGameShows() {
  std::set<char32_t> used;
  for (char32_t c = 0x20; c < 0x7F; ++c) used.insert(c);  // the fixed texts are plain ASCII
  std::vector<std::string> faults;
  auto bank = kestrand::parseBank(kestrand::builtInBankJson(), faults);
  EXPECT_TRUE(bank.has_value());
  // A failed EXPECT does not end the function, so the loop tests the bank again before using it.
  // Entries are numbered from 1.
  for (int n = 1; bank && n <= kestrand::QuestionBank::kSize; ++n) {
    const auto& entry = bank->entry(n);
    addCodePoints(entry.prompt, used);
    addCodePoints(entry.hintText, used);
    for (const auto& answer : entry.answers) addCodePoints(answer, used);
  }
  for (const auto& cheer : kestrand::kCheers) addCodePoints(cheer.phrase, used);
  for (const auto& quip : kestrand::kQuips) addCodePoints(quip, used);
  return used;
}

TEST(GlyphCoverage, EveryFaceHasEveryCharacterTheGameShows) {
  ASSERT_EQ(TTF_Init(), 0);
  const std::set<char32_t> used = everyCharacterTheGameShows();
  // Guards the test itself: if decoding or the bank lost this character, the glyph checks below
  // would pass without having tried it.
  ASSERT_TRUE(used.count(U'\u2019')) << "the bank's typographic apostrophe";
  std::map<std::string, std::string, std::less<>> patterns;
  for (const auto& [name, face] : kestrand::fonts::kFaces) patterns.emplace(name, face);
  {
    // The library must be gone before TTF_Quit, since SDL_ttf fonts have to be closed while it is
    // still initialised.
    rt::sdl::FontLibrary library(patterns);
    for (const auto& [name, face] : kestrand::fonts::kFaces) {
      TTF_Font* font = library.font(name, 40);
      ASSERT_NE(font, nullptr) << face;
      // The family is what precedes the colon; without a colon, find returns npos and substr keeps
      // the whole pattern.
      const std::string family = std::string(face).substr(0, std::string(face).find(':'));
      EXPECT_EQ(TTF_FontFaceFamilyName(font), family) << "the face itself, not a fallback";
      for (char32_t c : used) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
            << face << " lacks U+" << std::hex << static_cast<unsigned>(c);
      }
    }
  }
  TTF_Quit();
}

// In every shipped language, each text in any of the game's fonts finds a face of that font's
// chain with all of its characters: no text shows a missing-glyph box.
TEST(GlyphCoverage, EveryTextOfEveryLanguageFindsAFaceThatShowsIt) {
  ASSERT_EQ(TTF_Init(), 0);
  std::map<std::string, std::string, std::less<>> patterns;
  for (const auto& [name, face] : kestrand::fonts::kFaces) patterns.emplace(name, face);
  std::map<std::string, std::vector<std::string>, std::less<>> fallbacks;
  // Rows that share a name gather in one vector, in table order.
  for (const auto& [name, face] : kestrand::fonts::kFallbacks) fallbacks[name].emplace_back(face);
  {
    rt::sdl::FontLibrary library(patterns, fallbacks);
    for (const kestrand::LanguageData& data : kestrand::builtInLanguages()) {
      const kestrand::Language language = kestrand::openLanguage(std::string(data.code));
      std::vector<std::string> texts;
      texts.reserve(std::size(kestrand::kCheers) + std::size(kestrand::kQuips));
      for (const auto& cheer : kestrand::kCheers) texts.emplace_back(language.words(cheer.phrase));
      for (const auto& quip : kestrand::kQuips) texts.emplace_back(language.words(quip));
      std::vector<std::string> faults;
      // A language without a bank of its own still has its cheers, quips and messages checked.
      if (!language.bankJson.empty()) {
        auto bank =
            kestrand::parseBank(language.bankJson, faults, *kestrand::bankLanguage(data.code));
        ASSERT_TRUE(bank.has_value()) << data.code;
        for (int n = 1; n <= kestrand::QuestionBank::kSize; ++n) {
          const auto& entry = bank->entry(n);
          texts.push_back(entry.prompt);
          texts.push_back(entry.hintText);
          for (const auto& answer : entry.answers) texts.push_back(answer);
        }
      }
      for (const auto& [source, text] : language.words.messages()) texts.push_back(text);
      for (const std::string& text : texts) {
        std::set<char32_t> characters;
        addCodePoints(text, characters);
        for (const auto& [name, face] : kestrand::fonts::kFaces) {
          // Passing the text lets the choice of face depend on it, so one face must show the whole
          // text; glyphs split between two faces would fail.
          TTF_Font* font = library.font(name, 40, text);
          ASSERT_NE(font, nullptr) << face;
          for (char32_t c : characters) {
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
                << data.code << ": " << name << " shows no U+" << std::hex
                << static_cast<unsigned>(c) << " in \"" << text << "\"";
          }
        }
      }
    }
  }
  TTF_Quit();
}

}  // namespace
