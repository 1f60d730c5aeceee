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
EM_JS(bool, rt_web_image_upload, (const char* file),
      { return Module.rtWeb.images.upload(UTF8ToString(file)); });
EM_JS(bool, rt_web_image_take, (const char* file, void* pixels),
      { return Module.rtWeb.images.take(UTF8ToString(file), pixels); });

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

std::optional<BrowserImage> browserImage(const std::filesystem::path& file) {
  BrowserImage image;
  if (!rt_web_image_size(file.c_str(), &image.width, &image.height, &image.opaque)) return {};
  return image;
}

Owned<SDL_Texture> uploadBrowserImage(SDL_Renderer* renderer, const std::filesystem::path& file) {
  const std::optional<BrowserImage> image = browserImage(file);
  if (!image) return {};
  // ABGR8888 is R, G, B, A in memory: WebGL's RGBA bytes, as the browser hands them over.
  Owned<SDL_Texture> texture{SDL_CreateTexture(
      renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image->width, image->height)};
  if (!texture) return {};
  // NOTE: binding it through SDL flushes SDL's queued drawing first and leaves SDL knowing what
  // is bound, so the upload beside SDL's back cannot disturb its own state.
  if (SDL_GL_BindTexture(texture.get(), nullptr, nullptr) != 0) return {};
  const bool uploaded = rt_web_image_upload(file.c_str());
  SDL_GL_UnbindTexture(texture.get());
  if (!uploaded) return {};
  return texture;
}

Owned<SDL_Surface> takeBrowserImage(const std::filesystem::path& file, bool& opaque) {
  const std::optional<BrowserImage> image = browserImage(file);
  if (!image) return {};
  Owned<SDL_Surface> surface{
      SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_ABGR8888)};
  if (!surface || surface->pitch != image->width * 4) return {};
  if (!rt_web_image_take(file.c_str(), surface->pixels)) return {};
  opaque = image->opaque;
  return surface;
}

}  // namespace rt::sdl::web
