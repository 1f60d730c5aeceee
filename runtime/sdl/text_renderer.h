// Texts rasterised at device resolution, so they stay sharp at any window size, and kept as
// textures per content: a still frame renders nothing anew. Measuring uses the same raster, so
// a text's touch area is the area it is drawn in.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "runtime/sdl/font_library.h"
#include "runtime/sdl/sdl_handles.h"
#include "runtime/text_metrics.h"
#include "runtime/viewport.h"

namespace rt::sdl {

struct RenderedText {
  SDL_Texture* texture = nullptr;  // white glyphs: tinted per draw; null for an empty text
  int width = 0, height = 0;       // device pixels
  int boxWidth = 0;                // device pixels of the layout box (the wrap width, if any)
};

class TextRenderer final : public TextMetrics {
 public:
  TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts, const Viewport& view)
      : renderer_(renderer), fonts_(fonts), view_(view) {}

  // Content units: the layout box (wrapped: the wrap width) by the rendered lines.
  Size measure(const Text& text) override;
  // outlinePixels > 0: the glyphs' rim of that width alone, larger by it on every side.
  const RenderedText& render(const Text& text, int outlinePixels = 0);
  // Textures are kept up to budget::kTextBytes in all; past it, the longest unused go first
  // (never one drawn in the frame under way), so a text seen again soon is not rasterised anew
  // and memory holds, also when no frame ends (a text only measured counts as unused).
  void endFrame();
  std::size_t bytes() const { return bytes_; }  // of every texture kept
  std::uint64_t made() const { return made_; }  // rasters made so far
  void clear() {
    cache_.clear();
    bytes_ = 0;
  }

 private:
  struct Key {
    std::string text, font;
    int pixelSize, wrap, box, align, outline;
  };
  struct KeyView {
    std::string_view text, font;
    int pixelSize, wrap, box, align, outline;
  };
  struct Less {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      // As views on both sides: a tuple of strings does not compare with one of views.
      using View = std::string_view;
      return std::tuple(a.pixelSize, a.wrap, a.box, a.align, a.outline, View(a.font),
                        View(a.text)) <
             std::tuple(b.pixelSize, b.wrap, b.box, b.align, b.outline, View(b.font), View(b.text));
    }
  };
  struct Entry {
    Owned<SDL_Texture> owner;
    RenderedText rendered;
    std::size_t bytes = 0;
    std::uint64_t lastDrawn = 0;    // the frame that last drew it
    std::uint64_t lastTouched = 0;  // when last drawn or measured, on touches_
  };
  const Entry& find(const Text& text, int outlinePixels, bool drawn);
  void trim();  // to the budget
  Entry make(const Text& text, int pixelSize, int wrap, int box, int outline);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  const Viewport& view_;
  std::map<Key, Entry, Less> cache_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 1;
  std::uint64_t touches_ = 0;
  std::uint64_t made_ = 0;
};

}  // namespace rt::sdl
