// Named boxes, one small JSON file each, saved atomically and durably: a counter holds one whole
// number under its own name, a record a few named ones (the player's settings).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class BoxStore;

// One file <dir>/<name>.json holding {"<name>":<whole number>}, or for a record
// {"<field>":<whole number>,...}.
class Box {
 public:
  // Only these values survive a save and a fresh read.
  static constexpr std::int64_t kMinValue = 0;
  static constexpr std::int64_t kMaxValue = 2147483647;
  // A box is a few bytes; a file larger than this is not one.
  static constexpr std::size_t kMaxFileBytes = 4096;

  // What opening found in the file.
  enum class Found {
    Value,      // a box holding its value
    Missing,    // no file: a first launch
    Bad,        // something that is not a box (said once); the next save replaces it
    Unreadable  // the file could not be read (said once); it is left as it is this run
  };

  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;

  const std::string& name() const { return name_; }
  Found found() const { return found_; }
  // Absent until set when the file held no value.
  std::optional<std::int64_t> get() const { return get(name_); }
  std::optional<std::int64_t> get(std::string_view field) const;
  // In memory only; a value outside kMinValue..kMaxValue, or a field the box does not hold, is
  // refused with a diagnostic.
  void set(std::int64_t value) { set(name_, value); }
  void set(std::string_view field, std::int64_t value);
  // Atomic and durable. False (and one diagnostic) on failure; the value in memory stands.
  // A box whose file could not be read is never saved over, so nothing stored is lost.
  bool save();

 private:
  friend class BoxStore;
  Box(BoxStore& store, std::string name, std::vector<std::string> fields);
  void removeLeftovers() const;
  void load();

  BoxStore& store_;
  std::string name_;
  std::vector<std::string> fields_;  // in the order they are written
  std::filesystem::path file_;       // empty when the name is not a plain file name
  Found found_ = Found::Missing;
  std::map<std::string, std::int64_t, std::less<>> values_;
};

class BoxStore {
 public:
  // Creates `dir` (and its parents) if missing; on failure says so once, and saves fail later.
  explicit BoxStore(std::filesystem::path dir);
  BoxStore(const BoxStore&) = delete;
  BoxStore& operator=(const BoxStore&) = delete;

  // Reads the box's file on the first open of a name; later opens return the same Box, and the
  // reference stays valid for the store's life.
  Box& open(std::string_view name);
  // A record of `fields`; open a name either as a counter or as a record, not both.
  Box& openRecord(std::string_view name, std::vector<std::string> fields);
  const std::filesystem::path& dir() const { return dir_; }

 private:
  friend class Box;
  // A temporary file name no other save of this process has used.
  std::filesystem::path nextTemporary(const std::filesystem::path& file);

  std::filesystem::path dir_;
  std::map<std::string, std::unique_ptr<Box>, std::less<>> boxes_;
  unsigned long long temporaries_ = 0;
};

}  // namespace rt
