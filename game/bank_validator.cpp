/*
 * Turns JSON text into a QuestionBank, or into a list of faults when it breaks a rule. Text passes
 * a size limit, UTF-8 repair and the taming of huge numbers before it is parsed; an EntryReader
 * then checks each question on its own. The numbers it collects are checked across the whole bank,
 * and the word checks come last, only for a bank with no fault so far. One Faults object gathers
 * the findings of a parse, and a single fault is enough to withhold the bank. Reading goes on
 * after a bad field or entry, so one run reports as much as it can.
 */
#include "game/bank_validator.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "game/bank_content_checks.h"
#include "game/huge_numbers.h"
#include "game/utf8_repair.h"

namespace kestrand {
namespace {

using Json = nlohmann::json;

// Answers per entry. It also bounds the slot numbers, which count from 1, and is the length of the
// cycle in which portrait names repeat.
constexpr int kSlots = 4;

// The keys of an entry, in the order the format lists them.
constexpr std::string_view kEntryKeys[] = {"number",
                                           "prompt",
                                           "answers",
                                           "correctAnswer",
                                           "removedAnswer",
                                           "hintText",
                                           "portraitImage",
                                           "promptFontSize",
                                           "answerFontSizes",
                                           "hintOffsetY",
                                           "discardResultsOnEntry"};

// Both ends are allowed values.
struct Range {
  int low;
  int high;
};
constexpr Range kSlotRange{1, kSlots};
constexpr Range kFontSizeRange{20, 120};
constexpr Range kHintOffsetRange{-300, 300};
// The three text limits count code points, not bytes, and hold for English; checkedText()
// stretches the upper end for other languages.
constexpr Range kPromptLength{19, 148};
constexpr Range kAnswerLength{1, 36};
// The low end of 4 leaves room for the three closing dots a hint must have and one character
// before them.
constexpr Range kHintLength{4, 27};

std::string rangeText(Range range) {
  return "allowed " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

// Appends faults in the house form, the first kListed of them and then how many more there
// were; counts only this bank's, whatever the caller's list held before.
class Faults {
 public:
  static constexpr std::size_t kListed = 100;

  explicit Faults(std::vector<std::string>& out) : out_(out) {}
  // The closing line is written on destruction, so it follows every listed fault whichever return
  // ends the parse. With 103 faults the list holds 100 and then "... and 3 more faults".
  ~Faults() {
    if (count_ > kListed) {
      out_.push_back("... and " + std::to_string(count_ - kListed) + " more faults");
    }
  }
  // A copy would carry the count along and write a second closing line to the same list.
  Faults(const Faults&) = delete;
  Faults& operator=(const Faults&) = delete;

  void bank(const std::string& what) { add("bank: ", what); }
  void entry(int n, const std::string& what) { add("entry " + std::to_string(n) + ": ", what); }
  // Looks at the count and not at the list, so lines the caller already had there do not fail this
  // bank.
  bool any() const { return count_ > 0; }

 private:
  void add(const std::string& where, const std::string& what) {
    // The count rises even when the line is dropped: the 100th fault sees 99 and is listed, the
    // 101st sees 100 and is only counted.
    if (count_++ < kListed) out_.push_back(where + what);
  }

  std::vector<std::string>& out_;
  std::size_t count_ = 0;
};

std::string codePointName(char32_t c) {
  // Room for "U+", the eight hex digits a 32-bit value can need, and the end mark. Short values
  // are padded to four digits, so a tab reads U+0009.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

// A key as it can be shown on a terminal, whatever bytes it holds.
std::string inQuotes(std::string_view key) {
  std::string out = "\"";
  for (char c : key) {
    // Where char is signed, a byte such as 0xE9 would be negative and print as FFFFFFE9; the cast
    // keeps it to two digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out + "\"";
}

// Checks one text field: valid UTF-8, one line, no control characters, only what the language
// allows (English: ASCII and U+2019), a length in code points within `length`.
void checkText(std::string_view text, const std::string& label, Range length, char32_t badByteMark,
               int n, Faults& faults, const BankLanguage& language) {
  bool lineBreak = false;
  std::optional<char32_t> control;
  std::optional<char32_t> foreign;
  int count = 0;
  // nextCodePoint() moves `i` on, so the loop header only counts. One step is one code point,
  // however many bytes it takes.
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto c = nextCodePoint(text, i);
    // A mark other than 0 stands where repairUtf8() replaced bad bytes, so meeting it means the
    // original text was broken here. The other checks are skipped, since a length or character
    // taken from repaired text would mislead.
    if (!c || (badByteMark != 0 && *c == badByteMark)) {
      faults.entry(n, label + " is not valid UTF-8");
      return;
    }
    if (*c == U'\n' || *c == U'\r') {
      lineBreak = true;
    } else if (*c < 0x20 || *c == 0x7f) {
      // Only the first offender of each kind is kept, so a text full of them yields one fault and
      // not one per character.
      if (!control) control = *c;
    } else if (!language.allows(*c)) {
      if (!foreign) foreign = *c;
    }
  }
  if (lineBreak) faults.entry(n, label + " contains a line break");
  if (control)
    faults.entry(n, label + " contains the control character " + codePointName(*control));
  if (foreign) {
    faults.entry(n, label + " contains " + codePointName(*foreign) + ", but only " +
                        std::string(language.allowed) + " are allowed");
  }
  if (count < length.low || count > length.high) {
    faults.entry(n, label + " has " + std::to_string(count) + " characters, " + rangeText(length));
  }
}

// A number past a double's range, as tameHugeNumbers() left it.
bool isHuge(const Json& value) {
  // The absolute value catches huge negative numbers too. Callers ask this before integerOf(),
  // which gives nothing for a float and would lead to the less helpful "must be an integer".
  return value.is_number_float() && std::abs(value.get<double>()) >= kHugeNumber;
}

std::optional<long long> integerOf(const Json& value) {
  // Unsigned is asked first because the library's is_number_integer() is true for unsigned values
  // as well. A value above the long long maximum is held at that maximum; a plain cast would turn
  // it negative. Floats give nothing, even 3.0.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
    return static_cast<long long>(u > kMax ? kMax : u);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

std::string portraitFor(int number) {
  // Numbers 1 to 4 give sorvel1.jpg to sorvel4.jpg, and 5 starts again at sorvel1.jpg. The number
  // must be at least 1, or the remainder could be negative.
  return "sorvel" + std::to_string((number - 1) % kSlots + 1) + ".jpg";
}

// Reads one entry, recording every fault under its position.
class EntryReader {
 public:
  EntryReader(const Json& object, int position, char32_t badByteMark, Faults& faults,
              const BankLanguage& language)
      : object_(object),
        position_(position),
        mark_(badByteMark),
        faults_(faults),
        language_(language) {}

  // The entry's number when it is an integer, for the numbering checks.
  std::optional<int> number() const { return number_; }

  // Call once, before number(), which is empty until then. The number is read ahead of the
  // portrait because readPortrait() derives the expected name from it. Fields that fail stay in
  // the returned entry as 0 or as faulty text; the recorded fault is what keeps such an entry out
  // of a bank.
  QuestionEntry read() {
    QuestionEntry entry;
    if (!object_.is_object()) {
      fault("must be an object");
      return entry;
    }
    for (const auto& [key, value] : object_.items()) {
      if (!isEntryKey(key)) fault("unknown key " + inQuotes(key));
    }
    // Missing keys are reported here alone, which is why the readers below pass over an absent
    // field in silence.
    for (std::string_view key : kEntryKeys) {
      if (!object_.contains(key)) fault("missing key " + inQuotes(key));
    }
    if (const Json* value = field("number")) {
      if (isHuge(*value)) {
        fault("number is a number too large to read, " + rangeText({1, QuestionBank::kSize}));
      } else if (auto n = integerOf(*value)) {
        // Clamped before narrowing: with a 32-bit int, 4294967297 would otherwise become 1 and
        // pass for the first entry in checkNumbering(). The range test and its message use the
        // unclamped value.
        number_ = static_cast<int>(std::clamp<long long>(*n, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
        entry.number = *number_;
        if (*n < 1 || *n > QuestionBank::kSize) {
          fault("number is " + std::to_string(*n) + ", " + rangeText({1, QuestionBank::kSize}));
        }
      } else {
        fault("number must be an integer");
      }
    }
    entry.prompt = text("prompt", "prompt", kPromptLength);
    readAnswers(entry);
    entry.correctAnswer = integer("correctAnswer", kSlotRange);
    entry.removedAnswer = integer("removedAnswer", kSlotRange);
    // 0 means the slot was already reported as unusable, so two bad slots are not also called
    // equal.
    if (entry.correctAnswer != 0 && entry.correctAnswer == entry.removedAnswer) {
      fault("removedAnswer is the same slot as correctAnswer (" +
            std::to_string(entry.correctAnswer) + ")");
    }
    entry.hintText = text("hintText", "hintText", kHintLength);
    // Asks for three ASCII dots; the single ellipsis character U+2026 does not count. A missing or
    // mistyped hint has its own fault already.
    if (field("hintText") && field("hintText")->is_string() && !entry.hintText.ends_with("...")) {
      fault("hintText does not end in \"...\"");
    }
    readPortrait(entry);
    entry.promptFontSize = integer("promptFontSize", kFontSizeRange);
    readFontSizes(entry);
    entry.hintOffsetY = integer("hintOffsetY", kHintOffsetRange);
    if (const Json* value = field("discardResultsOnEntry")) {
      if (value->is_boolean()) {
        entry.discardResultsOnEntry = value->get<bool>();
      } else {
        fault("discardResultsOnEntry must be true or false");
      }
    }
    return entry;
  }

 private:
  static bool isEntryKey(std::string_view key) {
    for (std::string_view known : kEntryKeys) {
      if (key == known) return true;
    }
    return false;
  }

  void fault(const std::string& what) { faults_.entry(position_, what); }

  // The pointer leads into the parsed document and is good only while that document lives
  // unchanged.
  const Json* field(std::string_view key) const {
    const auto found = object_.find(key);
    return found == object_.end() ? nullptr : &*found;
  }

  // 0 when missing, mistyped or out of range (each already reported).
  int checkedInteger(const Json& value, const std::string& label, Range range) {
    if (isHuge(value)) {
      fault(label + " is a number too large to read, " + rangeText(range));
      return 0;
    }
    const auto n = integerOf(value);
    if (!n) {
      fault(label + " must be an integer");
      return 0;
    }
    if (*n < range.low || *n > range.high) {
      fault(label + " is " + std::to_string(*n) + ", " + rangeText(range));
      return 0;
    }
    // The range ends are ints, so the value fits. For hintOffsetY 0 is also a legal value, so a
    // result of 0 does not by itself show a fault.
    return static_cast<int>(*n);
  }

  int integer(std::string_view key, Range range) {
    const Json* value = field(key);
    return value ? checkedInteger(*value, std::string(key), range) : 0;
  }

  std::string checkedText(const Json& value, const std::string& label, Range length) {
    if (!value.is_string()) {
      fault(label + " must be a string");
      return {};
    }
    const auto& s = value.get_ref<const std::string&>();
    // `length` is a copy, so the shared limits stay as they are. At 160 percent a prompt may have
    // 148 * 160 / 100 = 236 code points, rounded down; the lower limit does not grow.
    length.high = length.high * language_.lengthPercent / 100;
    checkText(s, label, length, mark_, position_, faults_, language_);
    // The text is returned even when faulty, so that the ending of a hint can still be checked.
    return s;
  }

  std::string text(std::string_view key, const std::string& label, Range length) {
    const Json* value = field(key);
    return value ? checkedText(*value, label, length) : std::string();
  }

  // The array under `key` when it holds exactly four items.
  const Json* fourItems(std::string_view key, const std::string& what) {
    const Json* value = field(key);
    if (!value) return nullptr;
    if (!value->is_array()) {
      fault(std::string(key) + " must be an array of " + what);
      return nullptr;
    }
    // Callers index items 0 to 3 without a further check, so any other count must stop here.
    if (value->size() != kSlots) {
      fault(std::string(key) + " has " + std::to_string(value->size()) + " items, expected 4");
      return nullptr;
    }
    return value;
  }

  void readAnswers(QuestionEntry& entry) {
    if (const Json* answers = fourItems("answers", "4 strings")) {
      for (int k = 0; k < kSlots; ++k) {
        entry.answers[k] =
            checkedText((*answers)[k], "answer " + std::to_string(k + 1), kAnswerLength);
      }
    }
  }

  void readFontSizes(QuestionEntry& entry) {
    if (const Json* sizes = fourItems("answerFontSizes", "4 integers")) {
      for (int k = 0; k < kSlots; ++k) {
        entry.answerFontSizes[k] = checkedInteger(
            (*sizes)[k], "answerFontSizes item " + std::to_string(k + 1), kFontSizeRange);
      }
    }
  }

  void readPortrait(QuestionEntry& entry) {
    const Json* value = field("portraitImage");
    if (!value) return;
    if (!value->is_string()) {
      fault("portraitImage must be a string");
      return;
    }
    entry.portraitImage = value->get<std::string>();
    // A usable number wins over the position, so one missing entry does not make every later
    // portrait look wrong. Without one, position 6 expects (6 - 1) % 4 + 1 = 2, sorvel2.jpg.
    const bool numbered = number_ && *number_ >= 1 && *number_ <= QuestionBank::kSize;
    const std::string expected = portraitFor(numbered ? *number_ : position_);
    if (entry.portraitImage != expected) {
      fault("portraitImage is " + inQuotes(entry.portraitImage) + ", expected " +
            inQuotes(expected));
    }
  }

  // This and the other references are borrowed: the document, the fault list and the language must
  // outlive the reader.
  const Json& object_;
  int position_;
  char32_t mark_;
  Faults& faults_;
  const BankLanguage& language_;
  std::optional<int> number_;
};

// Every number 1..kSize exactly once and in rising order, which with kSize entries puts entry N
// at position N. A lone missing or doubled entry is named once, not as a shift of all later ones.
void checkNumbering(const std::vector<std::optional<int>>& numbers, Faults& faults) {
  std::map<int, std::vector<int>> positions;
  int highest = 0;
  for (std::size_t p = 0; p < numbers.size(); ++p) {
    const auto& n = numbers[p];
    // Absent and out-of-range numbers were reported by the entry's reader; here they would only
    // upset the order check.
    if (!n || *n < 1 || *n > QuestionBank::kSize) continue;
    positions[*n].push_back(static_cast<int>(p) + 1);
    // Compared with the highest number so far, not with the neighbour: in 1, 2, 4, 3, 5 only 3 is
    // reported, as coming after entry 4. An equal number is not out of order and is left to the
    // repeat check below. Faults here carry the entry's number, not its position.
    if (*n < highest) {
      faults.entry(*n, "out of order, after entry " + std::to_string(highest));
    }
    highest = std::max(highest, *n);
  }
  for (int n = 1; n <= QuestionBank::kSize; ++n) {
    const auto found = positions.find(n);
    if (found == positions.end()) {
      faults.entry(n, "missing");
    } else if (found->second.size() > 1) {
      std::string where;
      for (std::size_t k = 0; k < found->second.size(); ++k) {
        // Positions 3, 7 and 9 come out as "3, 7 and 9".
        if (k > 0) where += k + 1 == found->second.size() ? " and " : ", ";
        where += std::to_string(found->second[k]);
      }
      faults.entry(n, "repeated at positions " + where);
    }
  }
}

// The questions array, or nullptr with the shape of the file reported.
const Json* questionsOf(const Json& document, Faults& faults) {
  if (!document.is_object()) {
    faults.bank("the top level must be an object holding \"questions\"");
    return nullptr;
  }
  // An unknown key is a fault but does not stop the reading, so the questions are still checked.
  for (const auto& [key, value] : document.items()) {
    if (key != "questions") faults.bank("unknown key " + inQuotes(key));
  }
  const auto found = document.find("questions");
  if (found == document.end()) {
    faults.bank("missing key \"questions\"");
    return nullptr;
  }
  if (!found->is_array()) {
    faults.bank("\"questions\" must be an array");
    return nullptr;
  }
  return &*found;
}

std::string bankLimit() {
  return "the " + std::to_string(kMaxBankBytes) + " bytes a bank may hold";
}

// At most one byte past kMaxBankBytes, so a device or an endless pipe cannot fill memory.
std::optional<std::string> readWhole(const std::filesystem::path& file, std::string& out) {
  // The result is the reason for failure; nothing returned means success, with the text in `out`.
  // errno is cleared so that an older error is not given as the reason.
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.c_str(), "rb"),
                                                         &std::fclose);
  if (!stream) return std::strerror(errno);
  char buffer[8192];
  std::size_t got = 0;
  // With `<=`, a file of exactly the limit gets one more read, which finds its end. A longer one
  // leaves `out` past the limit by up to one buffer, and that is how loadBankFile() tells the two
  // apart.
  while (out.size() <= kMaxBankBytes &&
         (got = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0) {
    out.append(buffer, got);
  }
  // fread() gives 0 both at the end and on an error, so only ferror() shows whether the text is
  // complete.
  if (std::ferror(stream.get())) return std::strerror(errno);
  return std::nullopt;
}

}  // namespace

std::optional<QuestionBank> parseBank(std::string_view json, std::vector<std::string>& faults) {
  return parseBank(json, faults, englishBank());
}

std::optional<QuestionBank> parseBank(std::string_view json, std::vector<std::string>& faults,
                                      const BankLanguage& language) {
  // Declared first so that it is destroyed after the other locals, and its closing line is added
  // on each way out.
  Faults found(faults);
  if (json.size() > kMaxBankBytes) {
    found.bank(std::to_string(json.size()) + " bytes, more than " + bankLimit());
    return std::nullopt;
  }
  const auto repaired = repairUtf8(json);
  if (!repaired) {
    found.bank("invalid UTF-8 at byte offset " + std::to_string(firstBadByte(json)));
    return std::nullopt;
  }
  // `text` only views its characters: the caller's bytes, the repaired copy or the tamed one.
  // `repaired` and `tamed` must therefore live until parsing is done.
  std::string_view text = repaired->mark == 0 ? json : std::string_view(repaired->text);
  // The parser throws on a number beyond a double's range, which would lose the whole bank. Tamed
  // first, such a number reaches isHuge() and is reported as a fault of its field.
  const std::optional<std::string> tamed = tameHugeNumbers(text);
  if (tamed) text = *tamed;

  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // `byte` counts from 1 and points at the last character read.
    const std::size_t offset = repaired->originalOffset(e.byte == 0 ? 0 : e.byte - 1);
    std::string why = e.what();
    // Drops the library's bracketed tag, such as "[json.exception.parse_error.101] ", and keeps
    // the readable part.
    if (const auto end = why.find("] "); end != std::string::npos) why.erase(0, end + 2);
    found.bank("unparsable JSON at byte offset " + std::to_string(offset) + ": " + why);
    return std::nullopt;
  } catch (const Json::exception& e) {
    // Must come after the parse_error handler, since parse_error derives from this type and would
    // be caught here without its offset.
    found.bank(std::string("unreadable JSON: ") + e.what());
    return std::nullopt;
  }

  const Json* questions = questionsOf(document, found);
  if (!questions) return std::nullopt;
  // A wrong count is a fault but not the end: the entries present are still read and numbered.
  if (questions->size() != QuestionBank::kSize) {
    found.bank(std::to_string(questions->size()) + " entries, expected " +
               std::to_string(QuestionBank::kSize));
  }

  std::vector<QuestionEntry> entries;
  std::vector<std::optional<int>> numbers;
  for (std::size_t p = 0; p < questions->size(); ++p) {
    EntryReader reader((*questions)[p], static_cast<int>(p) + 1, repaired->mark, found, language);
    QuestionEntry read = reader.read();
    // Only a bank of the right size can be used; the rest is read for its faults alone.
    if (questions->size() == QuestionBank::kSize) entries.push_back(std::move(read));
    // Kept for a bank of any size, and also when the number is unusable, so that an index here
    // still matches the entry's position.
    numbers.push_back(reader.number());
  }
  checkNumbering(numbers, found);
  // Only a bank sound in form is read for sense: a broken entry would be judged half-read.
  if (!found.any() && language.wordChecks) {
    // With no fault so far, `entries` is complete, each correctAnswer is a real slot and position
    // equals number, so the positions returned name the right entries.
    for (const auto& [position, what] : contentFaults(entries)) found.entry(position, what);
  }
  // Asked again because the word checks may have added faults.
  if (found.any()) return std::nullopt;
  return QuestionBank(std::move(entries));
}

std::optional<QuestionBank> loadBankFile(const std::filesystem::path& file,
                                         std::vector<std::string>& faults,
                                         const BankLanguage& language) {
  std::string text;
  if (auto why = readWhole(file, text)) {
    // Added straight to the caller's list, as no Faults object exists until parseBank() runs.
    faults.push_back("bank: cannot read " + file.string() + ": " + *why);
    return std::nullopt;
  }
  // Checked here as well as in parseBank() because reading stops early: the size in hand is not
  // the file's size, so the message names the file and gives no byte count.
  if (text.size() > kMaxBankBytes) {
    faults.push_back("bank: " + file.string() + " is more than " + bankLimit());
    return std::nullopt;
  }
  return parseBank(text, faults, language);
}

}  // namespace kestrand
