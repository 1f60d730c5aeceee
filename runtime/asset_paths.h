// Where the game's images and sounds are, and which of them exist.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace rt {

// "a/b.png" -> "a/b@2x.png"; a name without an extension just gains "@2x".
std::string highResName(std::string_view file);

// One flat folder. Each file is looked up once and the answer kept, so a frame never stats.
// Names are plain file names: one with "/", "\" or ".." is treated as missing (and named once
// on stderr), so no name reaches outside the folder.
class AssetPaths {
 public:
  explicit AssetPaths(std::filesystem::path dir);
  const std::filesystem::path& dir() const { return dir_; }

  // The file to draw for `name`: its "@2x" file when highRes and that exists, else the plain
  // file, returned even if missing so the caller can draw a placeholder and report it. A name
  // that is not a plain file name gives an empty path.
  std::filesystem::path resolve(std::string_view name, bool highRes) const;
  bool exists(std::string_view name) const;

 private:
  std::filesystem::path dir_;
  mutable std::map<std::string, bool, std::less<>> known_;  // name -> is a regular file
};

}  // namespace rt
