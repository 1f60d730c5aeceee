/*
 * Turns an asset name into a path in one folder, preferring the "@2x" file when asked. Both public
 * lookups test the name before joining it to the folder, and share the map of answers that exists
 * fills.
 */
#include "runtime/asset_paths.h"

#include <system_error>
#include <utility>

#include "runtime/diag.h"

namespace rt {
namespace {

bool isPlainName(std::string_view name) {
  // The length of 3 is given so that the NUL counts as one of the refused characters instead of
  // ending the list.
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos &&
         name.find("..") == name.npos && name != ".";
}

}  // namespace

std::string highResName(std::string_view file) {
  const std::size_t base = file.find_last_of("/\\") + 1;  // npos + 1 wraps to 0
  const std::size_t dot = file.rfind('.');
  // A leading dot names a hidden file rather than starting an extension.
  if (dot == file.npos || dot <= base) return std::string(file) + "@2x";
  return std::string(file.substr(0, dot)) + "@2x" + std::string(file.substr(dot));
}

AssetPaths::AssetPaths(std::filesystem::path dir) : dir_(std::move(dir)) {}

bool AssetPaths::exists(std::string_view name) const {
  if (const auto it = known_.find(name); it != known_.end()) return it->second;
  bool found = false;
  if (isPlainName(name)) {
    std::error_code ec;
    found = std::filesystem::is_regular_file(dir_ / name, ec);
  } else {
    diag("asset name \"" + std::string(name) + "\" refused: not a plain file name");
  }
  // Missing files and refused names are kept too, so a refusal is reported once and a file that
  // turns up later stays missing.
  known_.emplace(std::string(name), found);
  return found;
}

std::filesystem::path AssetPaths::resolve(std::string_view name, bool highRes) const {
  if (!isPlainName(name)) {
    exists(name);  // reports the name, once
    return {};
  }
  if (highRes) {
    const std::string highResFile = highResName(name);
    if (exists(highResFile)) return dir_ / highResFile;
  }
  return dir_ / name;
}

}  // namespace rt
