/*
 * Works out which looks of a frame cannot affect the pixels in a clip rectangle. The search runs
 * from the top of the list down, and each look is tested by kind: images and rectangles are first
 * turned into pixel rectangles, then measured by one shared coverage test. The facts about a
 * picture come from the caller's callback, and nothing is kept between calls. A separate test
 * finds looks that are wholly transparent, and the last function blackens the window around the
 * content.
 */
#include "runtime/sdl/hidden_leaves.h"

#include <algorithm>
#include <cmath>

#include "runtime/sdl/image_cache.h"
#include "runtime/sdl/plain_painter.h"

namespace rt::sdl {
namespace {

SDL_FRect asFloat(const SDL_Rect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
          static_cast<float>(r.h)};
}

// The images the painter copies with no blending: an opaque picture fully shown, placed in
// whole pixels (a stretched one), or cropped to its box (fitted art).
bool imageHidesAll(const Look& look, const Viewport& view, const SDL_Rect& clip,
                   const PictureOf& picture) {
  if (look.alpha * look.color.a < 1) return false;
  const float w = look.width * look.scaleX, h = look.height * look.scaleY;
  // Written as a negation so that NaN is refused along with zero and mirrored (negative) sizes.
  if (!(w > 0 && h > 0)) return false;
  const auto scale = static_cast<float>(view.scale);
  const SDL_FRect dst{static_cast<float>(view.toPixelX(look.ox + look.x - w / 2)),
                      static_cast<float>(view.toPixelY(look.oy + look.y - h / 2)), w * scale,
                      h * scale};
  if (look.fit == ImageFit::Stretch) {
    const SDL_Rect whole{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                         static_cast<int>(std::lround(std::abs(w) * view.scale)),
                         static_cast<int>(std::lround(std::abs(h) * view.scale))};
    if (!fillsAll(asFloat(whole), clip)) return false;
    const PictureFacts facts = picture(look);
    return facts.loaded && facts.opaque;
  }
  const SDL_Rect box{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                     static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
  // Fitted art is cropped to its box, so a box that falls short settles the matter before the
  // picture is asked for.
  if (!fillsAll(asFloat(box), clip)) return false;
  const PictureFacts facts = picture(look);
  // The file's sizes must be positive because fittedSize divides by them.
  if (!facts.loaded || !facts.opaque || facts.fileWidth <= 0 || facts.fileHeight <= 0) {
    return false;
  }
  // A 400x300 file in an 800x800 box becomes 1067x800 under Cover and fills it. Otherwise it
  // becomes 800x600, centred with 100 pixels bare above and below, so it cannot hide a clip as
  // large as the box.
  const auto [fw, fh] = fittedSize(look.fit, facts.fileWidth, facts.fileHeight, dst.w, dst.h);
  const SDL_Rect whole{static_cast<int>(std::lround(dst.x + (dst.w - fw) / 2)),
                       static_cast<int>(std::lround(dst.y + (dst.h - fh) / 2)), fw, fh};
  return fillsAll(asFloat(whole), clip);
}

// A plain rectangle (no rounding, no border) of an opaque colour is filled with no blending.
bool rectHidesAll(const Look& look, const Viewport& view, const SDL_Rect& clip) {
  const auto scale = static_cast<float>(view.scale);
  // Mirroring leaves a plain rectangle's area unchanged, so negative scales are accepted here,
  // unlike for images.
  const float w = std::abs(look.width * look.scaleX), h = std::abs(look.height * look.scaleY);
  const SDL_FRect dst{static_cast<float>(view.toPixelX(look.ox + look.x - w / 2)),
                      static_cast<float>(view.toPixelY(look.oy + look.y - h / 2)), w * scale,
                      h * scale};
  const float border = std::min(look.borderWidth * scale, std::min(dst.w, dst.h) / 2);
  if (border > 0 && look.borderColor.a > 0) return false;
  if (channel(look.alpha * look.color.a) != 255) return false;
  if (!(dst.w > 0 && dst.h > 0)) return false;
  const float radius = std::clamp(look.radius * scale, 0.0f, std::min(dst.w, dst.h) / 2);
  // A corner radius under half a pixel counts as square.
  return radius < 0.5f && fillsAll(dst, clip);
}

}  // namespace

bool fillsAll(const SDL_FRect& rect, const SDL_Rect& clip) {
  const int right = clip.x + clip.w, bottom = clip.y + clip.h;
  // SDL's software renderer: the corner and the size each cut towards zero.
  const int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
  // A size below one pixel still counts as one.
  const int cutRight = x + std::max(static_cast<int>(rect.w), 1);
  const int cutBottom = y + std::max(static_cast<int>(rect.h), 1);
  const bool cut = x <= clip.x && y <= clip.y && cutRight >= right && cutBottom >= bottom;
  // A GPU: a pixel is filled when its centre lies in the rectangle (its right and bottom edges
  // left out).
  const bool centres = rect.x <= static_cast<float>(clip.x) + 0.5f &&
                       rect.y <= static_cast<float>(clip.y) + 0.5f &&
                       rect.x + rect.w > static_cast<float>(right) - 0.5f &&
                       rect.y + rect.h > static_cast<float>(bottom) - 0.5f;
  // Neither test implies the other. For a clip 800 wide at 0, a rectangle at 0.6 of width 800
  // passes the cut but misses the first centre; one at 0 of width 799.7 reaches the last centre
  // but is cut to 799.
  return cut && centres;
}

bool hidesAll(const Look& look, const Viewport& view, const SDL_Rect& clip,
              const PictureOf& picture) {
  switch (look.kind) {
    case Node::Kind::Image:
      return imageHidesAll(look, view, clip, picture);
    case Node::Kind::RoundRect:
      return rectHidesAll(look, view, clip);
    case Node::Kind::Text:
    case Node::Kind::Group:
      break;
  }
  // Text and groups never count as hiding, which at worst leaves covered leaves drawn.
  return false;
}

bool drawsNothing(const Look& look) {
  switch (look.kind) {
    case Node::Kind::Image:
      return channel(look.alpha * look.color.a) == 0;
    case Node::Kind::Text:
      // The backdrop and outline have colours of their own, so text with transparent letters may
      // still paint.
      return channel(look.alpha * look.color.a) == 0 &&
             (look.backdrop.a <= 0 || channel(look.alpha * look.backdrop.a) == 0) &&
             (look.outline <= 0 || channel(look.alpha * look.outlineColor.a) == 0);
    case Node::Kind::RoundRect:
      return channel(look.alpha * look.color.a) == 0 &&
             (look.borderWidth <= 0 || channel(look.alpha * look.borderColor.a) == 0);
    case Node::Kind::Group:
      break;
  }
  return true;
}

std::optional<std::size_t> topmostHidingAll(std::span<const Look> looks, const Viewport& view,
                                            const SDL_Rect& clip, const PictureOf& picture) {
  // The index is tested before it is lowered, so the unsigned count ends cleanly after 0 and an
  // empty list is never entered.
  for (std::size_t i = looks.size(); i-- > 0;) {
    if (hidesAll(looks[i], view, clip, picture)) return i;
  }
  return std::nullopt;
}

void clearOutside(SDL_Renderer* renderer, const SDL_Rect& content) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  const int right = content.x + content.w, bottom = content.y + content.h;
  // The top and bottom bars span the window and the side bars only the content's height, so none
  // overlap. Content 800x600 at x 100 in a 1000x600 window gives two side bars 100 wide.
  const SDL_Rect bars[] = {{0, 0, width, content.y},
                           {0, bottom, width, height - bottom},
                           {0, content.y, content.x, content.h},
                           {right, content.y, width - right, content.h}};
  // A clip left set would cut the bars off. The clip, blend mode and colour set here are not
  // restored afterwards.
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
  }
}

}  // namespace rt::sdl
