// Image textures, each file decoded once for the size it is drawn at and kept for the run (the
// game has a few dozen). A file drawn smaller than it is, as "@2x" backgrounds are, is reduced
// to that size while it is decoded: a smaller texture to make and a plain copy to draw. Drawn
// at another size later, the file is decoded once more at its full size. Fitted art keeps only
// its copy fitted to its box, never the full-size original beside it; a new box (a resize)
// decodes the file again for that box. (In a browser the page decodes each picture whole.)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/asset_paths.h"
#include "runtime/node.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

struct LoadedImage {
  SDL_Texture* texture = nullptr;      // null: missing or undecodable
  int width = 0, height = 0;           // the texture's pixels
  bool opaque = false;                 // no alpha channel: drawn as a plain copy when fully shown
  bool reduced = false;                // made for one drawing size, smaller than the file
  int fileWidth = 0, fileHeight = 0;   // the file's own pixels: the shape fitted art keeps
  bool fitted = false;                 // fitted art's copy for one box (see fittedSize)
  mutable std::uint64_t lastUsed = 0;  // the cache's own: when last asked for
  mutable bool ahead = false;          // loaded for a coming screen and not drawn since
};

struct ImageRequest {
  std::string_view name;
  int width = 0, height = 0;  // the drawing size in pixels; 0: the file's own size
  // Fitted art: the box it is fitted to, in pixels, for a copy scaled to it beside the
  // decoding, which then stands for the file (0: drawn from the file's own size).
  ImageFit fit = ImageFit::Stretch;
  float boxWidth = 0, boxHeight = 0;
};

// The whole pixels an image of width x height takes fitted to a box of boxWidth x boxHeight
// pixels: covering it (cropped about the centre) or inside it, its shape kept.
std::pair<int, int> fittedSize(ImageFit fit, int width, int height, float boxWidth,
                               float boxHeight);

class ImageCache {
 public:
  ImageCache(SDL_Renderer* renderer, const AssetPaths& assets);

  // The image for a plain file name, its "@2x" file when highRes and that exists, to be drawn
  // at width x height pixels. A file that cannot be drawn is named once on stderr as a missing
  // image, then remembered as such.
  const LoadedImage& get(std::string_view name, bool highRes, int width, int height);
  // Fitted art for a box of boxWidth x boxHeight pixels: its copy for that box where one is
  // made, else the file at its own size.
  const LoadedImage& getFitted(std::string_view name, bool highRes, ImageFit fit, float boxWidth,
                               float boxHeight);
  bool has(std::string_view name, bool highRes) const;
  bool fittedReady(std::string_view name, bool highRes, ImageFit fit, float boxWidth,
                   float boxHeight) const;
  // Called with each texture let go while the cache lives (its fitted copy for an old box),
  // for what is keyed by it.
  void onDropped(std::function<void(SDL_Texture*)> dropped) { dropped_ = std::move(dropped); }
  // Whether get() would find it without decoding: loaded, and at its full size too when it was
  // reduced for another size than width x height.
  bool ready(std::string_view name, bool highRes, int width, int height) const;
  // Decodes the images not loaded yet side by side: decoding is most of the start-up time.
  void loadAll(std::span<const ImageRequest> requests, bool highRes);
  // The same for a screen still to come: kept until a frame draws them.
  void loadAhead(std::span<const ImageRequest> requests, bool highRes);
  // A frame shows the picture (drawn, or from a composition): used, and no longer only ahead.
  void shown(std::string_view name, bool highRes);
  // Decodes these files on threads of their own, so the frame that first draws them finds them
  // ready: reduced to the size they are drawn at, fitted art scaled to its box as the renderer
  // would scale it. What an earlier call decoded and nothing drew is dropped: at most one
  // list's pictures wait in memory.
  void warm(std::span<const ImageRequest> requests, bool highRes);
  // Still decoding ahead: a load of one of those pictures now would wait for all of them.
  bool warming() const;
  std::uint64_t decoded() const { return decoded_; }  // files decoded on this thread, so far
  std::size_t bytes() const;                          // of every texture kept
  // A frame has ended: past budget::kImageWindows, the pictures longest unused go (never one
  // asked for since the frame before ended, nor one loaded ahead and not drawn since).
  void endFrame();
  void clear();  // the renderer lost its textures
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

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

  struct Named {
    ByName* names;
    std::string name, key;
  };
  bool copiesFitted(const ImageRequest& request) const;
  void queue(std::span<const ImageRequest> requests, bool highRes, bool full,
             std::vector<Decoded>& jobs, std::vector<Named>& named);
  void load(std::span<const ImageRequest> requests, bool highRes, bool full);
  // And reduced, or scaled to its box; ahead: decoded ahead, its pixels 32-bit at once.
  static void decode(Decoded& job, bool ahead);
  // always: to 32-bit pixels at once, else only when it is to be reduced.
  static void read(Decoded& job, bool always);
  static void reduce(Decoded& job, const SDL_Surface& full);
  static void fitToBox(Decoded& job);  // its surface, fitted art, scaled to its box
  void drop(SDL_Texture* texture);     // unless a name still shows it
  bool takeWarmed(Decoded& job);
  void finishWarming();  // waits for the warming threads
  static void fill(Decoded& job);
  void makeTexture(Decoded& job);
  // A fitted request whose name holds a copy for another box: the name let go, for a new copy.
  void refit(const ImageRequest& request, bool highRes, std::vector<SDL_Texture*>& old);
  const LoadedImage& finish(Decoded& job);

  SDL_Renderer* renderer_;
  const AssetPaths& assets_;
  bool software_ = false;  // the renderer draws in software
  // By name, for plain and high resolution: a frame looks names up without allocating.
  ByName first_[2];   // as first decoded, perhaps reduced
  ByName full_[2];    // at the file's size, for a reduced image drawn at another size
  ByName fitted_[2];  // fitted art's copies for their boxes
  std::unordered_map<std::string, Entry> byKey_;
  std::function<void(SDL_Texture*)> dropped_;
  struct Warming;
  std::unique_ptr<Warming> warming_;
  std::uint64_t decoded_ = 0;
  std::uint64_t uses_ = 0;       // a clock of uses, for lastUsed
  std::uint64_t keptSince_ = 0;  // what was used after this stays at the frame's end
  void use(const LoadedImage& image) { image.lastUsed = ++uses_; }
  void forgetNames(SDL_Texture* texture);
};

}  // namespace rt::sdl
