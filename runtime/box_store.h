// Named boxes of whole numbers, one small JSON file each, saved atomically and durably.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// One JSON file <dir>/<name>.json holding {"<key>":<whole number>,...}.
class Box {
 public:
  // Only these values survive a save and a fresh read.
  static constexpr std::int64_t kMinValue = 0;
  static constexpr std::int64_t kMaxValue = 2147483647;

  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;

  const std::string& name() const { return name_; }
  // Absent when unset, or when the file held something unreadable under this key.
  std::optional<std::int64_t> get(std::string_view key) const;
  // In memory only; a value outside kMinValue..kMaxValue is refused with a diagnostic.
  void set(std::string_view key, std::int64_t value);
  // Atomic and durable. False (and one diagnostic) on failure; the values in memory stand.
  bool save();

 private:
  friend class BoxStore;
  Box(const std::filesystem::path& dir, std::string name);
  void load();

  std::string name_;
  std::filesystem::path file_;  // empty when the name is not a plain file name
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
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::map<std::string, std::unique_ptr<Box>, std::less<>> boxes_;
};

}  // namespace rt
