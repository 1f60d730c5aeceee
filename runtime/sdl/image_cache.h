// Image textures, each file decoded once and kept for the run (the game has a few dozen).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/asset_paths.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

struct LoadedImage {
  SDL_Texture* texture = nullptr;  // null: missing or undecodable
  int width = 0, height = 0;
  bool opaque = false;  // no alpha channel: drawn as a plain copy when fully shown
};

class ImageCache {
 public:
  ImageCache(SDL_Renderer* renderer, const AssetPaths& assets)
      : renderer_(renderer), assets_(assets) {}

  // The image for a plain file name, its "@2x" file when highRes and that exists. A file that
  // cannot be drawn is named once on stderr as a missing image, then remembered as such.
  const LoadedImage& get(std::string_view name, bool highRes);
  bool has(std::string_view name, bool highRes) const;
  // Decodes the images not loaded yet side by side: decoding is most of the start-up time.
  void loadAll(std::span<const std::string_view> names, bool highRes);
  void clear();  // the renderer lost its textures

 private:
  struct Entry {
    Owned<SDL_Texture> owner;
    LoadedImage image;
  };
  struct Decoded;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using ByName = std::unordered_map<std::string, const LoadedImage*, NameHash, std::equal_to<>>;

  static std::string fileKey(const std::filesystem::path& file, std::string_view name);
  static void decode(Decoded& job);
  static void fill(Decoded& job);
  void makeTexture(Decoded& job);
  const LoadedImage& finish(Decoded& job);

  SDL_Renderer* renderer_;
  const AssetPaths& assets_;
  ByName byName_[2];  // plain, high resolution: a frame looks names up without allocating
  std::unordered_map<std::string, Entry> byFile_;
};

}  // namespace rt::sdl
