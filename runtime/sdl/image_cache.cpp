#include "runtime/sdl/image_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "runtime/diag.h"

namespace rt::sdl {

struct ImageCache::Decoded {
  std::string name;
  std::filesystem::path file;
  std::string key;
  Owned<SDL_Surface> surface;
  std::string error;  // why it cannot be drawn; empty when decoded
};

std::string ImageCache::fileKey(const std::filesystem::path& file, std::string_view name) {
  return file.empty() ? "/" + std::string(name) : file.string();  // "/x": a refused name
}

void ImageCache::decode(Decoded& job) {
  std::error_code ec;
  if (job.file.empty() || !std::filesystem::is_regular_file(job.file, ec)) {
    job.error = " ";
  } else {
    job.surface.reset(IMG_Load(job.file.c_str()));
    if (!job.surface) job.error = std::string(": ") + IMG_GetError();
  }
}

const LoadedImage& ImageCache::finish(Decoded& job) {
  if (auto it = byFile_.find(job.key); it != byFile_.end()) return it->second.image;
  Entry entry;
  const std::string shown = job.file.empty() ? job.name : job.file.filename().string();
  Owned<SDL_Texture> texture;
  if (job.surface) {
    texture.reset(SDL_CreateTextureFromSurface(renderer_, job.surface.get()));
    if (!texture) job.error = std::string(": ") + SDL_GetError();
  }
  if (!texture) {
    diag("missing image " + shown + (job.error == " " ? std::string() : job.error));
  } else {
    const SDL_Surface& surface = *job.surface;
    entry.image.texture = texture.get();
    entry.image.width = surface.w;
    entry.image.height = surface.h;
    entry.image.opaque = !SDL_ISPIXELFORMAT_ALPHA(surface.format->format) &&
                         surface.format->palette == nullptr &&
                         SDL_HasColorKey(job.surface.get()) == SDL_FALSE;
    entry.owner = std::move(texture);
  }
  job.surface.reset();
  // Elements of an unordered_map stay put when it grows, so the pointers kept by name hold.
  return byFile_.emplace(job.key, std::move(entry)).first->second.image;
}

bool ImageCache::has(std::string_view name, bool highRes) const {
  return byName_[highRes ? 1 : 0].contains(name);
}

const LoadedImage& ImageCache::get(std::string_view name, bool highRes) {
  ByName& names = byName_[highRes ? 1 : 0];
  if (auto it = names.find(name); it != names.end()) return *it->second;
  const std::string_view one[] = {name};
  loadAll(one, highRes);
  return *names.find(name)->second;
}

void ImageCache::loadAll(std::span<const std::string_view> names, bool highRes) {
  ByName& known = byName_[highRes ? 1 : 0];
  std::vector<Decoded> jobs;
  std::vector<std::pair<std::string, std::string>> nameToKey;
  for (std::string_view name : names) {
    if (known.contains(name) ||
        std::any_of(nameToKey.begin(), nameToKey.end(), [&](auto& n) { return n.first == name; })) {
      continue;
    }
    Decoded job;
    job.name = std::string(name);
    job.file = assets_.resolve(name, highRes);
    job.key = fileKey(job.file, name);
    nameToKey.emplace_back(job.name, job.key);
    const bool queued =
        std::any_of(jobs.begin(), jobs.end(), [&](auto& j) { return j.key == job.key; });
    if (!byFile_.contains(job.key) && !queued) jobs.push_back(std::move(job));
  }

  const unsigned workers = std::min<unsigned>(static_cast<unsigned>(jobs.size()),
                                              std::max(1u, std::thread::hardware_concurrency()));
  if (workers <= 1) {
    for (Decoded& job : jobs) decode(job);
  } else {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t i = next++; i < jobs.size(); i = next++) decode(jobs[i]);
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
  }
  for (Decoded& job : jobs) finish(job);
  for (auto& [name, key] : nameToKey) known.emplace(name, &byFile_.at(key).image);
}

void ImageCache::clear() {
  for (ByName& names : byName_) names.clear();
  byFile_.clear();
}

}  // namespace rt::sdl
