#include "runtime/sdl/image_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

#include "runtime/diag.h"
#include "runtime/sdl/budgets.h"
#include "runtime/viewport.h"

#ifdef __EMSCRIPTEN__
#include "runtime/sdl/web/browser_images.h"
#endif

namespace rt::sdl {
namespace {

// As SDL_CreateTextureFromSurface decides: a palette whose colours all are opaque needs no alpha.
bool isOpaque(SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  if (format.Amask != 0 || SDL_HasColorKey(&surface) == SDL_TRUE) return false;
  if (format.palette == nullptr) return true;
  for (int i = 0; i < format.palette->ncolors; ++i) {
    if (format.palette->colors[i].a != SDL_ALPHA_OPAQUE) return false;
  }
  return true;
}

// Runs `step` on every job, spread over the cores: file decoding and pixel copies are
// independent, and most of the start-up time.
template <class Job, class Step>
void sideBySide(std::vector<Job>& jobs, Step step) {
  const unsigned workers = std::min<unsigned>(static_cast<unsigned>(jobs.size()),
                                              std::max(1u, std::thread::hardware_concurrency()));
  if (workers <= 1) {
    for (Job& job : jobs) step(job);
    return;
  }
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) step(jobs[i]);
  };
  std::vector<std::thread> threads;
  try {
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: this one takes what the others would have.
  }
  work();
  for (std::thread& thread : threads) thread.join();
}

// Copies a surface's rows into a locked texture's memory.
void copyRows(const SDL_Surface& surface, void* pixels, int pitch) {
  const auto row = static_cast<std::size_t>(surface.w) * 4;
  for (int y = 0; y < surface.h; ++y) {
    std::memcpy(
        static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
        static_cast<const Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch,
        row);
  }
}

// As SDL_ConvertSurfaceFormat would convert it, but into the texture's own memory.
void convertInto(SDL_Surface& surface, void* pixels, int pitch, Uint32 format) {
  Owned<SDL_Surface> into{
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, surface.w, surface.h, 32, pitch, format)};
  if (!into) return;
  SDL_SetSurfaceBlendMode(&surface, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceColorMod(&surface, 255, 255, 255);
  SDL_SetSurfaceAlphaMod(&surface, 255);
  SDL_BlitSurface(&surface, nullptr, into.get(), nullptr);
}

}  // namespace

std::pair<int, int> fittedSize(ImageFit fit, int width, int height, float boxWidth,
                               float boxHeight) {
  const double across = boxWidth / width, down = boxHeight / height;
  const double factor = fit == ImageFit::Cover ? std::max(across, down) : std::min(across, down);
  return {std::max(1, static_cast<int>(std::lround(width * factor))),
          std::max(1, static_cast<int>(std::lround(height * factor)))};
}

struct ImageCache::Decoded {
  std::string name;
  std::filesystem::path file;
  std::string key;
  int width = 0, height = 0;  // wanted; 0: the file's size
  Owned<SDL_Surface> surface;
  std::string error;  // why it cannot be drawn; empty when decoded
  bool opaque = false;
  bool reduced = false;
  Owned<SDL_Texture> texture;
  void* pixels = nullptr;  // the texture's memory while it is locked for filling
  int pitch = 0;
  Uint32 filledAs = 0;  // the texture's format when filling converts the picture's pixels
  // Fitted art: its box in pixels; `surface` becomes the picture scaled to it (fitted).
  ImageFit fit = ImageFit::Stretch;
  float boxWidth = 0, boxHeight = 0;
  double mostPixels = 0;  // larger copies are not worth their memory
  bool fitted = false;
  int fileWidth = 0, fileHeight = 0;
#ifdef __EMSCRIPTEN__
  bool inBrowser = false;  // decoded by the browser, which keeps the picture for the texture
#endif
};

// Decoded ahead on a thread that runs beside the loop until the next load or warm joins it.
struct ImageCache::Warming {
  std::vector<Decoded> jobs;
  bool highRes = false;
  std::thread worker;
  std::atomic<bool> done{false};
};

namespace {

// The largest fitted copy worth scaling beside the decoding (none: 0). A GPU would scale the
// whole file as it draws, but the copy is all that is drawn and the original need not stay. In
// a browser the page decodes pictures into textures itself, whole.
double mostFittedPixels(SDL_Renderer* renderer) {
#ifdef __EMSCRIPTEN__
  (void)renderer;
  return 0;
#else
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  return budget::kLargestCopyWindows * width * height;
#endif
}

}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, const AssetPaths& assets)
    : renderer_(renderer), assets_(assets) {
  SDL_RendererInfo info;
  software_ =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

ImageCache::~ImageCache() {
  finishWarming();
}

bool ImageCache::warming() const {
  return warming_ && warming_->worker.joinable() && !warming_->done;
}

void ImageCache::finishWarming() {
  if (warming_ && warming_->worker.joinable()) warming_->worker.join();
}

void ImageCache::warm(std::span<const ImageRequest> requests, bool highRes) {
#ifdef __EMSCRIPTEN__
  (void)requests, (void)highRes;  // the browser decodes beside the page already, with no threads
#else
  finishWarming();
  warming_ = std::make_unique<Warming>();
  warming_->highRes = highRes;
  for (const ImageRequest& request : requests) {
    if (has(request.name, highRes)) continue;
    Decoded job;
    job.name = request.name;
    job.file = assets_.resolve(request.name, highRes);
    if (job.file.empty()) continue;  // named as missing when it is drawn
    job.fit = request.fit;
    if (request.fit == ImageFit::Stretch) {
      job.width = request.width;
      job.height = request.height;
    } else if (request.boxWidth > 0 && request.boxHeight > 0) {
      job.boxWidth = request.boxWidth;
      job.boxHeight = request.boxHeight;
      job.mostPixels = mostFittedPixels(renderer_);
    }
    warming_->jobs.push_back(std::move(job));
  }
  if (warming_->jobs.empty()) return;
  try {
    warming_->worker = std::thread([warming = warming_.get()] {
      // NOTE: one at a time: side by side, the full-size pictures and their copies would all be
      // in memory at once, and the picture stands still long enough.
      for (Decoded& job : warming->jobs) decode(job, true);
      warming->done = true;
    });
  } catch (const std::system_error&) {
    warming_.reset();  // no thread to be had: decoded when drawn, as without warming
  }
#endif
}

// Reduced as the frame would, or scaled to its box as the renderer scales fitted art for its
// copy of that size (linear when minified, nearest when magnified).
void ImageCache::decode(Decoded& job, bool ahead) {
  // Scaled from the renderer's own 32-bit pixels.
  const bool fitting =
      job.fit != ImageFit::Stretch && job.boxWidth > 0 && job.boxHeight > 0 && job.mostPixels > 0;
  read(job, ahead || fitting);
  if (!job.surface) return;
  job.fileWidth = job.surface->w;
  job.fileHeight = job.surface->h;
  if (job.fit == ImageFit::Stretch) {
    reduce(job, *job.surface);
  } else {
    fitToBox(job);
  }
}

// NOTE: the copy then stands for the file: the full-size original is let go at once, since a
// paced game drew none of its pictures from one (a new box decodes the file again).
void ImageCache::fitToBox(Decoded& job) {
  const SDL_Surface& full = *job.surface;
  if (job.boxWidth <= 0 || job.boxHeight <= 0 || SDL_BYTESPERPIXEL(full.format->format) != 4) {
    return;
  }
  const auto [width, height] = fittedSize(job.fit, full.w, full.h, job.boxWidth, job.boxHeight);
  const double pixels = static_cast<double>(width) * height;
  if ((width == full.w && height == full.h) || pixels > job.mostPixels) return;
  Owned<SDL_Surface> fitted{
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, full.format->format)};
  if (!fitted) return;
  auto* source = const_cast<SDL_Surface*>(&full);  // only read
  const int scaled = pixels > static_cast<double>(full.w) * full.h
                         ? SDL_SoftStretch(source, nullptr, fitted.get(), nullptr)
                         : SDL_SoftStretchLinear(source, nullptr, fitted.get(), nullptr);
  if (scaled != 0) return;
  job.surface = std::move(fitted);
  job.fitted = true;
}

// The job's picture from what was decoded ahead, reduced or fitted here when it is to be drawn
// so; false when what was made ahead does not fit this drawing.
bool ImageCache::takeWarmed(Decoded& job) {
  if (!warming_) return false;
  auto& jobs = warming_->jobs;
  auto it = std::find_if(jobs.begin(), jobs.end(), [&](const Decoded& w) {
    return w.file == job.file && w.surface != nullptr;
  });
  if (it == jobs.end()) return false;
  const SDL_Surface& ready = *it->surface;
  const std::pair size{ready.w, ready.h};
  if (it->fitted) {  // fitted ahead: of use for that box only
    if (job.fit == ImageFit::Stretch || job.mostPixels <= 0 ||
        fittedSize(job.fit, it->fileWidth, it->fileHeight, job.boxWidth, job.boxHeight) != size) {
      return false;
    }
  } else if (it->reduced) {  // reduced ahead: of use at that size only
    if (size != std::pair{job.width, job.height}) return false;
  }
  job.opaque = it->opaque;
  job.reduced = it->reduced;
  job.fitted = it->fitted;
  job.fileWidth = it->fileWidth;
  job.fileHeight = it->fileHeight;
  job.surface = std::move(it->surface);
  jobs.erase(it);
  if (job.reduced || job.fitted) return true;
  if (job.fit == ImageFit::Stretch) {
    reduce(job, *job.surface);
  } else if (job.mostPixels > 0) {
    fitToBox(job);
  }
  return true;
}

void ImageCache::read(Decoded& job, bool always) {
  std::error_code ec;
  if (job.file.empty() || !std::filesystem::is_regular_file(job.file, ec)) {
    job.error = " ";
    return;
  }
#ifdef __EMSCRIPTEN__
  // WebGL minifies as it draws: the browser's picture goes to its texture as it is.
  if (const auto image = web::browserImage(job.file)) {
    job.opaque = image->opaque;
    job.inBrowser = true;
    return;
  }
#endif
  job.surface.reset(IMG_Load(job.file.c_str()));
  if (!job.surface) {
    job.error = std::string(": ") + IMG_GetError();
    return;
  }
  job.opaque = isOpaque(*job.surface);
  const Uint32 format = job.surface->format->format;
#ifdef __EMSCRIPTEN__
  (void)always;
#else
  // Not reduced: converted later, straight into its texture's memory, side by side, without a
  // picture-sized copy in between.
  const bool reduced =
      job.width > 0 && job.height > 0 && job.width < job.surface->w && job.height < job.surface->h;
  if (!always && !reduced && SDL_HasColorKey(job.surface.get()) == SDL_FALSE) return;
#endif
  // Palette and 24-bit pixels become the renderer's 32-bit ones here rather than on the main
  // thread when the texture is made.
  if (SDL_ISPIXELFORMAT_INDEXED(format) || SDL_BYTESPERPIXEL(format) != 4) {
    const Uint32 wanted = job.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    Owned<SDL_Surface> converted{SDL_ConvertSurfaceFormat(job.surface.get(), wanted, 0)};
    if (!converted) return;  // left for SDL_CreateTextureFromSurface
    job.surface = std::move(converted);
  }
}

// Reduced as the renderer would draw it minified (linear), once instead of every frame. (In a
// browser WebGL minifies as it draws, for nothing; reducing would cost the start-up dearly.)
void ImageCache::reduce(Decoded& job, const SDL_Surface& full) {
#ifndef __EMSCRIPTEN__
  if (job.width <= 0 || job.height <= 0 || job.width >= full.w || job.height >= full.h) return;
  if (SDL_BYTESPERPIXEL(full.format->format) != 4) return;
  Owned<SDL_Surface> reduced{
      SDL_CreateRGBSurfaceWithFormat(0, job.width, job.height, 32, full.format->format)};
  // SDL takes the source as writable, but only reads it.
  if (reduced && SDL_SoftStretchLinear(const_cast<SDL_Surface*>(&full), nullptr, reduced.get(),
                                       nullptr) == 0) {
    job.surface = std::move(reduced);
    job.reduced = true;
  }
#else
  (void)job, (void)full;
#endif
}

void ImageCache::makeTexture(Decoded& job) {
#ifdef __EMSCRIPTEN__
  if (job.inBrowser) {
    if ((job.texture = web::uploadBrowserImage(renderer_, job.file))) return;
    job.surface = web::takeBrowserImage(job.file, job.opaque);
    if (!job.surface) {
      job.surface.reset(IMG_Load(job.file.c_str()));
      if (job.surface) job.opaque = isOpaque(*job.surface);
    }
    if (!job.surface) job.error = std::string(": ") + IMG_GetError();
  }
#endif
  if (!job.surface) return;
  SDL_Surface& surface = *job.surface;
  const Uint32 format = surface.format->format;
  const bool direct = !SDL_ISPIXELFORMAT_INDEXED(format) && SDL_BYTESPERPIXEL(format) == 4;
  // NOTE: a GPU's streaming texture keeps a copy of its whole picture in memory for good (in a
  // browser too, which also has no threads to fill one side by side): uploaded straight from
  // the surface instead. In software a texture is itself a surface, filled side by side.
  if (direct && !software_) {
    job.texture.reset(
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, surface.w, surface.h));
    if (job.texture &&
        SDL_UpdateTexture(job.texture.get(), nullptr, surface.pixels, surface.pitch) == 0) {
      return;
    }
  }
#ifndef __EMSCRIPTEN__
  const Uint32 as = direct       ? format
                    : job.opaque ? Uint32{SDL_PIXELFORMAT_RGB888}
                                 : Uint32{SDL_PIXELFORMAT_ARGB8888};
  if (software_ && (direct || SDL_HasColorKey(&surface) == SDL_FALSE)) {
    job.texture.reset(
        SDL_CreateTexture(renderer_, as, SDL_TEXTUREACCESS_STREAMING, surface.w, surface.h));
    if (job.texture && SDL_LockTexture(job.texture.get(), nullptr, &job.pixels, &job.pitch) == 0) {
      if (!direct) job.filledAs = as;
      return;  // filled side by side, then unlocked
    }
    job.pixels = nullptr;
  }
#endif
  // A format this renderer cannot take as it is: SDL converts it.
  job.texture.reset(SDL_CreateTextureFromSurface(renderer_, &surface));
  if (!job.texture) job.error = std::string(": ") + SDL_GetError();
}

void ImageCache::fill(Decoded& job) {
  if (job.pixels != nullptr && job.filledAs != 0) {
    convertInto(*job.surface, job.pixels, job.pitch, job.filledAs);
  } else if (job.pixels != nullptr) {
    copyRows(*job.surface, job.pixels, job.pitch);
  }
}

const LoadedImage& ImageCache::finish(Decoded& job) {
  if (auto it = byKey_.find(job.key); it != byKey_.end()) return it->second.image;
  Entry entry;
  if (job.pixels != nullptr) SDL_UnlockTexture(job.texture.get());
  if (!job.texture) {
    const std::string shown = job.file.empty() ? job.name : job.file.filename().string();
    diag("missing image " + shown + (job.error == " " ? std::string() : job.error));
  } else {
#ifdef __EMSCRIPTEN__
    int width = 0, height = 0;  // a picture from the browser went to its texture directly
    SDL_QueryTexture(job.texture.get(), nullptr, nullptr, &width, &height);
    entry.image = {job.texture.get(), width, height, job.opaque, job.reduced, width, height};
#else
    entry.image = {job.texture.get(), job.surface->w, job.surface->h, job.opaque,
                   job.reduced,       job.fileWidth,  job.fileHeight, job.fitted};
#endif
    entry.owner = std::move(job.texture);
  }
  job.surface.reset();
  // Elements of an unordered_map stay put when it grows, so the pointers kept by name hold.
  return byKey_.emplace(job.key, std::move(entry)).first->second.image;
}

bool ImageCache::has(std::string_view name, bool highRes) const {
  return first_[highRes ? 1 : 0].contains(name);
}

// Fitted art's copies for a box have names of their own: the same file may also be drawn
// stretched (a reduced picture, or the whole file).
bool ImageCache::copiesFitted(const ImageRequest& request) const {
  return request.fit != ImageFit::Stretch && request.boxWidth > 0 && request.boxHeight > 0 &&
         mostFittedPixels(renderer_) > 0;
}

bool ImageCache::fittedReady(std::string_view name, bool highRes, ImageFit fit, float boxWidth,
                             float boxHeight) const {
  if (!copiesFitted({name, 0, 0, fit, boxWidth, boxHeight})) return ready(name, highRes, 0, 0);
  const ByName& names = fitted_[highRes ? 1 : 0];
  const auto it = names.find(name);
  if (it == names.end()) return false;
  const LoadedImage& image = *it->second;
  return !image.fitted || fittedSize(fit, image.fileWidth, image.fileHeight, boxWidth, boxHeight) ==
                              std::pair{image.width, image.height};
}

const LoadedImage& ImageCache::getFitted(std::string_view name, bool highRes, ImageFit fit,
                                         float boxWidth, float boxHeight) {
  const ImageRequest one[] = {{name, 0, 0, fit, boxWidth, boxHeight}};
  if (!copiesFitted(one[0])) return get(name, highRes, 0, 0);
  if (!fittedReady(name, highRes, fit, boxWidth, boxHeight)) load(one, highRes, false);
  const LoadedImage& image = *fitted_[highRes ? 1 : 0].find(name)->second;
  use(image);
  return image;
}

void ImageCache::refit(const ImageRequest& request, bool highRes, std::vector<SDL_Texture*>& old) {
  if (!copiesFitted(request) ||
      fittedReady(request.name, highRes, request.fit, request.boxWidth, request.boxHeight)) {
    return;
  }
  ByName& names = fitted_[highRes ? 1 : 0];
  if (const auto it = names.find(request.name); it != names.end()) {
    old.push_back(it->second->texture);
    names.erase(it);
  }
}

bool ImageCache::ready(std::string_view name, bool highRes, int width, int height) const {
  const int variant = highRes ? 1 : 0;
  const auto it = first_[variant].find(name);
  if (it == first_[variant].end()) return false;
  const LoadedImage& image = *it->second;
  return !image.reduced || (image.width == width && image.height == height) ||
         full_[variant].contains(name);
}

const LoadedImage& ImageCache::get(std::string_view name, bool highRes, int width, int height) {
  const int variant = highRes ? 1 : 0;
  auto it = first_[variant].find(name);
  if (it == first_[variant].end()) {
    const ImageRequest one[] = {{name, width, height}};
    load(one, highRes, false);
    it = first_[variant].find(name);
  }
  const LoadedImage& image = *it->second;
  if (!image.reduced || (image.width == width && image.height == height)) {
    use(image);
    return image;
  }
  auto full = full_[variant].find(name);
  if (full == full_[variant].end()) {
    const ImageRequest one[] = {{name, 0, 0}};
    load(one, highRes, true);
    full = full_[variant].find(name);
  }
  use(*full->second);
  return *full->second;
}

void ImageCache::loadAll(std::span<const ImageRequest> requests, bool highRes) {
  load(requests, highRes, false);
}

void ImageCache::shown(std::string_view name, bool highRes) {
  for (const ByName* set : {first_, full_, fitted_}) {
    const ByName& names = set[highRes ? 1 : 0];
    if (const auto it = names.find(name); it != names.end()) {
      use(*it->second);
      it->second->ahead = false;
    }
  }
}

void ImageCache::loadAhead(std::span<const ImageRequest> requests, bool highRes) {
  load(requests, highRes, false);
  const int variant = highRes ? 1 : 0;
  for (const ImageRequest& request : requests) {
    const ByName& names = (copiesFitted(request) ? fitted_ : first_)[variant];
    if (const auto it = names.find(request.name); it != names.end()) it->second->ahead = true;
  }
}

// The jobs for the requests not loaded yet, and under which name each is kept.
void ImageCache::queue(std::span<const ImageRequest> requests, bool highRes, bool full,
                       std::vector<Decoded>& jobs, std::vector<Named>& named) {
  const int variant = highRes ? 1 : 0;
  const double mostPixels = mostFittedPixels(renderer_);
  for (const ImageRequest& request : requests) {
    const bool fitted = !full && copiesFitted(request);
    ByName& names = (full ? full_ : fitted ? fitted_ : first_)[variant];
    auto sameName = [&](const Named& n) { return n.names == &names && n.name == request.name; };
    if (names.contains(request.name) || std::any_of(named.begin(), named.end(), sameName)) {
      continue;
    }
    Decoded job;
    job.name = std::string(request.name);
    job.file = assets_.resolve(request.name, highRes);
    if (!full) {
      job.width = request.width, job.height = request.height;
      job.fit = request.fit;
      job.boxWidth = request.boxWidth, job.boxHeight = request.boxHeight;
      job.mostPixels = mostPixels;
    }
    // "/name": a refused name; a size: a file reduced for that size; a box: fitted to it.
    job.key = job.file.empty() ? "/" + job.name : job.file.string();
    if (job.width > 0 && job.height > 0) {
      job.key += "|" + std::to_string(job.width) + "x" + std::to_string(job.height);
    } else if (fitted) {
      job.key += "|" + std::to_string(static_cast<int>(job.fit)) + ":" +
                 std::to_string(std::lround(job.boxWidth)) + "x" +
                 std::to_string(std::lround(job.boxHeight));
    }
    named.push_back({&names, job.name, job.key});
    const bool queued =
        std::any_of(jobs.begin(), jobs.end(), [&](const auto& j) { return j.key == job.key; });
    if (!byKey_.contains(job.key) && !queued) jobs.push_back(std::move(job));
  }
}

void ImageCache::load(std::span<const ImageRequest> requests, bool highRes, bool full) {
  std::vector<SDL_Texture*> refitted;  // fitted copies for an old box, let go once loaded
  if (!full) {
    for (const ImageRequest& request : requests) refit(request, highRes, refitted);
  }
  std::vector<Decoded> jobs;
  std::vector<Named> named;
  queue(requests, highRes, full, jobs, named);
  // Waits for the pictures decoded ahead only when this load wants one of them (their names
  // are fixed before the threads start; the threads write only the pictures).
  const bool wanted = warming_ && std::any_of(jobs.begin(), jobs.end(), [&](const Decoded& job) {
                        return std::any_of(warming_->jobs.begin(), warming_->jobs.end(),
                                           [&](const Decoded& w) { return w.file == job.file; });
                      });
  if (wanted) finishWarming();
  std::vector<Decoded*> fresh;
  for (Decoded& job : jobs) {
    if (!wanted || !takeWarmed(job)) fresh.push_back(&job);
  }
#ifdef __EMSCRIPTEN__
  std::vector<std::filesystem::path> files;
  for (const Decoded* job : fresh) files.push_back(job->file);
  web::decodeInBrowser(files);
#endif
  decoded_ += fresh.size();
  sideBySide(fresh, [](Decoded* job) { decode(*job, false); });
  for (Decoded& job : jobs) makeTexture(job);  // the renderer is for this thread alone
  sideBySide(jobs, fill);
  for (Decoded& job : jobs) finish(job);
  for (const Named& n : named) {
    const LoadedImage& image = byKey_.at(n.key).image;
    use(image);  // loaded ahead for a coming screen, or for the frame under way
    n.names->emplace(n.name, &image);
  }
  for (SDL_Texture* texture : refitted) drop(texture);
}

void ImageCache::drop(SDL_Texture* texture) {
  if (texture == nullptr) return;
  for (const ByName* set : {first_, full_, fitted_}) {
    for (int i = 0; i < 2; ++i) {
      for (const auto& [name, image] : set[i]) {
        if (image->texture == texture) return;  // still drawn under another name
      }
    }
  }
  const auto it = std::find_if(byKey_.begin(), byKey_.end(), [&](const auto& entry) {
    return entry.second.image.texture == texture;
  });
  if (it == byKey_.end()) return;
  if (dropped_) dropped_(texture);
  byKey_.erase(it);
}

std::size_t ImageCache::bytes() const {
  std::size_t total = 0;
  for (const auto& [key, entry] : byKey_) {
    if (entry.image.texture != nullptr) {
      total += static_cast<std::size_t>(entry.image.width) * entry.image.height * 4;
    }
  }
  return total;
}

// NOTE: the current screen's pictures are asked for by every frame and the coming screen's were
// loaded since the frame before; what goes is what neither shows, the longest unused first.
void ImageCache::endFrame() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const double budgetBytes = budget::kImageWindows * width * height * 4;
  std::size_t total = bytes();
  if (static_cast<double>(total) > budgetBytes) {
    std::vector<std::pair<std::uint64_t, SDL_Texture*>> unused;
    for (const auto& [key, entry] : byKey_) {
      const LoadedImage& image = entry.image;
      if (image.texture != nullptr && !image.ahead && image.lastUsed <= keptSince_) {
        unused.emplace_back(image.lastUsed, image.texture);
      }
    }
    std::sort(unused.begin(), unused.end());
    for (const auto& oldest : unused) {
      if (static_cast<double>(total) <= budgetBytes) break;
      SDL_Texture* texture = oldest.second;
      const auto it = std::find_if(byKey_.begin(), byKey_.end(), [&](const auto& entry) {
        return entry.second.image.texture == texture;
      });
      total -= static_cast<std::size_t>(it->second.image.width) * it->second.image.height * 4;
      forgetNames(texture);
      if (dropped_) dropped_(texture);
      byKey_.erase(it);
    }
  }
  keptSince_ = uses_;
}

void ImageCache::forgetNames(SDL_Texture* texture) {
  for (ByName* set : {first_, full_, fitted_}) {
    for (int i = 0; i < 2; ++i) {
      std::erase_if(set[i], [&](const auto& named) { return named.second->texture == texture; });
    }
  }
}

void ImageCache::clear() {
  finishWarming();
  warming_.reset();
  for (ByName* set : {first_, full_, fitted_}) {
    for (int i = 0; i < 2; ++i) set[i].clear();
  }
  byKey_.clear();
}

}  // namespace rt::sdl
