#include "runtime/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/diag.h"
#include "runtime/sdl/budgets.h"

namespace rt::sdl {
namespace {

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
  const RenderedText& rendered = find(text, 0, false).rendered;
  const double scale = view_.scale > 0 ? view_.scale : 1;
  return {static_cast<float>(rendered.boxWidth / scale),
          static_cast<float>(rendered.height / scale)};
}

const RenderedText& TextRenderer::render(const Text& text, int outlinePixels) {
  return find(text, outlinePixels, true).rendered;
}

const TextRenderer::Entry& TextRenderer::find(const Text& text, int outlinePixels, bool drawn) {
  const auto pixels = [&](float units) {
    return std::max(1, static_cast<int>(std::lround(units * view_.scale)));
  };
  const int pixelSize = pixels(text.size);
  const int box = text.wrapWidth > 0 ? pixels(text.wrapWidth) : 0;
  const int wrap =
      box > 0 && text.inset > 0 ? pixels(std::max(1.0f, text.wrapWidth - 2 * text.inset)) : box;
  const int align = static_cast<int>(text.align);
  const int outline = std::max(0, outlinePixels);
  auto it = cache_.find(KeyView{text.text, text.font, pixelSize, wrap, box, align, outline});
  if (it == cache_.end()) {
    trim();  // before the new one comes, which is never let go by the call that makes it
    Entry entry = make(text, pixelSize, wrap, box, outline);
    ++made_;
    bytes_ += entry.bytes;
    it = cache_
             .emplace(Key{text.text, text.font, pixelSize, wrap, box, align, outline},
                      std::move(entry))
             .first;
  }
  if (drawn) it->second.lastDrawn = frame_;
  it->second.lastTouched = ++touches_;
  return it->second;
}

TextRenderer::Entry TextRenderer::make(const Text& text, int pixelSize, int wrap, int box,
                                       int outline) {
  Entry entry;
  TTF_Font* font = fonts_.font(text.font, pixelSize, text.text);
  if (font == nullptr) return entry;
  entry.rendered.height = TTF_FontHeight(font);
  entry.rendered.boxWidth = box;
  if (text.text.empty()) return entry;

  // NOTE: the face is shared by every text of its size, so its outline is set for this one
  // raster only.
  struct OutlineFor {
    TTF_Font* font;
    OutlineFor(TTF_Font* f, int width) : font(f) {
      if (width > 0) TTF_SetFontOutline(font, width);
    }
    ~OutlineFor() {
      if (TTF_GetFontOutline(font) != 0) TTF_SetFontOutline(font, 0);
    }
    OutlineFor(const OutlineFor&) = delete;
    OutlineFor& operator=(const OutlineFor&) = delete;
  } outlined{font, outline};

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
  entry.rendered = {texture.get(), surface->w, surface->h, box > 0 ? box : surface->w};
  entry.bytes = static_cast<std::size_t>(surface->w) * surface->h * 4;
  entry.owner = std::move(texture);
  return entry;
}

// NOTE: only as many go as bring the rest within the budget: dropping every unused one would
// refill the budget from empty time and again, and the memory with it. What the frame under
// way drew stays: the painter holds its rasters until the frame ends.
void TextRenderer::trim() {
  if (bytes_ <= budget::kTextBytes) return;
  std::vector<decltype(cache_)::iterator> unused;
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->second.lastDrawn < frame_) unused.push_back(it);
  }
  std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) {
    return a->second.lastTouched < b->second.lastTouched;
  });
  for (auto it : unused) {
    if (bytes_ <= budget::kTextBytes) break;
    bytes_ -= it->second.bytes;
    cache_.erase(it);
  }
}

void TextRenderer::endFrame() {
  trim();
  ++frame_;
}

}  // namespace rt::sdl
