#include "runtime/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/diag.h"

namespace rt::sdl {
namespace {

constexpr std::size_t kUnusedBudgetBytes = 24u << 20;

int wrappedAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center:
      break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

Size TextRenderer::measure(const Text& text) {
  const RenderedText& rendered = render(text);
  const double scale = view_.scale > 0 ? view_.scale : 1;
  return {static_cast<float>(rendered.boxWidth / scale),
          static_cast<float>(rendered.height / scale)};
}

const RenderedText& TextRenderer::render(const Text& text) {
  const int pixelSize = std::max(1, static_cast<int>(std::lround(text.size * view_.scale)));
  const int wrap = text.wrapWidth > 0
                       ? std::max(1, static_cast<int>(std::lround(text.wrapWidth * view_.scale)))
                       : 0;
  const int align = static_cast<int>(text.align);
  auto it = cache_.find(KeyView{text.text, text.font, pixelSize, wrap, align});
  if (it == cache_.end()) {
    Entry entry = make(text, pixelSize, wrap);
    bytes_ += entry.bytes;
    it = cache_.emplace(Key{text.text, text.font, pixelSize, wrap, align}, std::move(entry)).first;
  }
  it->second.lastUsed = frame_;
  return it->second.rendered;
}

TextRenderer::Entry TextRenderer::make(const Text& text, int pixelSize, int wrap) {
  Entry entry;
  TTF_Font* font = fonts_.font(text.font, pixelSize);
  if (font == nullptr) return entry;
  entry.rendered.height = TTF_FontHeight(font);
  entry.rendered.boxWidth = wrap;
  if (text.text.empty()) return entry;

  // White glyphs, tinted when drawn: one texture serves every colour and fade of the text.
  const SDL_Color white{255, 255, 255, 255};
  Owned<SDL_Surface> surface;
  if (wrap > 0 || text.text.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font, wrappedAlign(text.align));
    surface.reset(
        TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), white, static_cast<Uint32>(wrap)));
  } else {
    surface.reset(TTF_RenderUTF8_Blended(font, text.text.c_str(), white));
  }
  Owned<SDL_Texture> texture;
  if (surface) texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!texture) {
    diag("text \"" + text.text + "\" cannot be drawn: " + TTF_GetError());
    return entry;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  entry.rendered = {texture.get(), surface->w, surface->h, wrap > 0 ? wrap : surface->w};
  entry.bytes = static_cast<std::size_t>(surface->w) * surface->h * 4;
  entry.owner = std::move(texture);
  return entry;
}

void TextRenderer::endFrame() {
  if (bytes_ > kUnusedBudgetBytes) {
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.lastUsed < frame_) {
        bytes_ -= it->second.bytes;
        it = cache_.erase(it);
      } else {
        ++it;
      }
    }
  }
  ++frame_;
}

}  // namespace rt::sdl
