#include "runtime/sdl/web/browser_images.h"

#include <emscripten.h>

#include <string>

// The JavaScript half is Module.rtWeb.images (runtime/web/browser.pre.js).
EM_ASYNC_JS(void, rt_web_decode_images, (const char* files),
            { await Module.rtWeb.images.decode(JSON.parse(UTF8ToString(files))); });
EM_JS(bool, rt_web_image_size, (const char* file, int* width, int* height, bool* opaque), {
  const image = Module.rtWeb.images.get(UTF8ToString(file));
  if (!image) return false;
  HEAP32[width >> 2] = image.width;
  HEAP32[height >> 2] = image.height;
  HEAP8[opaque] = image.opaque ? 1 : 0;
  return true;
});
EM_JS(void, rt_web_image_take, (const char* file, void* pixels),
      { Module.rtWeb.images.take(UTF8ToString(file), pixels); });

namespace rt::sdl::web {
namespace {

// A JSON array of strings; the paths are the game's own asset files.
std::string jsonList(const std::vector<std::filesystem::path>& files) {
  std::string out = "[";
  for (const auto& file : files) {
    if (out.size() > 1) out += ',';
    out += '"';
    for (const char c : file.string()) {
      if (c == '"' || c == '\\') out += '\\';
      if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    out += '"';
  }
  return out + "]";
}

}  // namespace

void decodeInBrowser(const std::vector<std::filesystem::path>& files) {
  if (!files.empty()) rt_web_decode_images(jsonList(files).c_str());
}

Owned<SDL_Surface> takeBrowserImage(const std::filesystem::path& file, bool& opaque) {
  int width = 0, height = 0;
  bool noAlpha = false;
  if (!rt_web_image_size(file.c_str(), &width, &height, &noAlpha)) return {};
  // ABGR8888 is R, G, B, A in memory: the browser's own order.
  Owned<SDL_Surface> surface{
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888)};
  if (!surface || surface->pitch != width * 4) return {};
  rt_web_image_take(file.c_str(), surface->pixels);
  opaque = noAlpha;
  return surface;
}

}  // namespace rt::sdl::web
