/*
 * Draws the display list with SDL's renderer, one leaf after another from back to front. A frame
 * first loads the pictures it lacks, then flattens the tree of groups into looks_, whose first
 * leaves_ entries are this frame's, and draws those inside the letterboxed content area.
 * Rectangles are worked out in window pixels through view_, and textures come from the image and
 * text caches, tinted just before they are copied. The functions for a coming screen fill the same
 * caches without drawing. They share the scratch list unloaded_ with the frame, so whoever fills
 * it empties it again before returning.
 */
#include "runtime/sdl/plain_painter.h"

#include <algorithm>
#include <cmath>

#include "runtime/sdl/hidden_leaves.h"
#include "runtime/sdl/shown_leaves.h"

namespace rt::sdl {

// When beginFrame returns false the window is already black and there is nothing to draw.
// Otherwise drawing starts at the topmost leaf that hides the content area: with ten leaves and
// number 6 hiding all, 0 to 5 are skipped and 6 to 9 drawn.
void PlainPainter::paint(const Group& root) {
  SDL_Rect content;
  if (!beginFrame(root, content)) return;
  // Nothing under a leaf that hides the whole content area is drawn, nor the clear there.
  const std::optional<std::size_t> hiding =
      topmostHidingAll({looks_.data(), leaves_}, view_, content,
                       [this](const Look& look) { return pictureFacts(look); });
  // The hiding leaf covers the content area but not the bars, so these still have to be blackened.
  if (hiding) {
    clearOutside(renderer_, content);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  // Leaves may reach past the content area; the clip keeps them off the bars.
  SDL_RenderSetClipRect(renderer_, &content);
  for (std::size_t i = hiding.value_or(0); i < leaves_; ++i) {
    if (!drawsNothing(looks_[i])) paintLeaf(looks_[i]);
  }
}

// Sets `content` in either case. False means the root is not shown and the window has been
// cleared; true means looks_ holds the frame's leaves, with nothing cleared yet, which is left to
// the caller.
bool PlainPainter::beginFrame(const Group& root, SDL_Rect& content) {
  // Images are loaded before the frame begins: loading may let the page run (in a browser),
  // which must not find a frame half drawn.
  const bool shown = root.visible && !root.discarded() && root.alpha > 0;
  // collectUnloaded checks children but not the group it is given, so the root's own visibility is
  // tested here first.
  if (shown) collectUnloaded(root, root.alpha);
  if (!unloaded_.empty()) {
    images_.loadAll(unloaded_, view_.highResolution());
    unloaded_.clear();
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  content = contentRect();
  // Only the count is reset: the entries of looks_ stay allocated and are overwritten by gather.
  leaves_ = 0;
  if (!shown) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetClipRect(renderer_, &content);
    return false;
  }
  SDL_RenderSetClipRect(renderer_, &content);
  gather(root, root.x, root.y, root.alpha);
  // Every picture on show counts as drawn.
  for (std::size_t i = 0; i < leaves_; ++i) {
    // This runs before paint looks for a hiding leaf, so pictures covered by another one are
    // counted too.
    if (looks_[i].kind == Node::Kind::Image) images_.shown(looks_[i].file, view_.highResolution());
  }
  return true;
}

// Position and size are rounded separately, so the right edge may differ by a pixel from the
// rounded sum: offset 0.4 and width 100.4 give 0 and 100, though 100.8 would round to 101.
SDL_Rect PlainPainter::contentRect() const {
  return {static_cast<int>(std::lround(view_.offsetX)),
          static_cast<int>(std::lround(view_.offsetY)),
          static_cast<int>(std::lround(view_.contentWidth * view_.scale)),
          static_cast<int>(std::lround(view_.contentHeight * view_.scale))};
}

// Appends after the leaves already counted, so leaves_ must be zeroed before a frame's first call.
// The order of the walk is kept, and it is the drawing order: a later leaf lies over an earlier
// one.
void PlainPainter::gather(const Group& group, float ox, float oy, float alpha) {
  forEachShownLeaf(group, ox, oy, alpha, [this](const Node& node, float x, float y, float shown) {
    if (leaves_ == looks_.size()) looks_.emplace_back();
    looks_[leaves_++].take(node, x, y, shown);
  });
}

// Draws through the node pointer kept in the look, not a copy, so the nodes must stay alive from
// gather until the frame is drawn.
void PlainPainter::paintLeaf(const Look& look) {
  switch (look.kind) {
    case Node::Kind::Image:
      paintImage(static_cast<const Image&>(*look.node), look.ox, look.oy, look.alpha);
      break;
    case Node::Kind::Text:
      paintText(static_cast<const Text&>(*look.node), look.ox, look.oy, look.alpha);
      break;
    case Node::Kind::RoundRect:
      paintRoundRect(static_cast<const RoundRect&>(*look.node), look.ox, look.oy, look.alpha);
      break;
    case Node::Kind::Group:
      break;
  }
}

// Appends the pictures under `group` that the cache does not have yet. Alpha multiplies down the
// tree, so a child at 0.5 in a group at 0.5 counts as 0.25, and a group at 0 drops all below it.
// `hiddenToo` lets invisible and fully transparent nodes through, but not discarded ones. Two
// nodes showing the same missing file add it twice.
void PlainPainter::collectUnloaded(const Group& group, float alpha, bool hiddenToo) {
  for (const auto& child : group.children()) {
    const Node& node = *child;
    const float shown = alpha * node.alpha;
    if (node.discarded()) continue;
    if ((!node.visible || shown <= 0) && !hiddenToo) continue;
    if (node.kind() == Node::Kind::Group) {
      collectUnloaded(static_cast<const Group&>(node), shown, hiddenToo);
    } else if (node.kind() == Node::Kind::Image) {
      const auto& image = static_cast<const Image&>(node);
      const bool highRes = view_.highResolution();
      // Fitted art is drawn at its own shape: never squeezed to the rectangle, but scaled to it
      // beside the decoding.
      if (image.fit == ImageFit::Stretch) {
        // A stretched picture is looked up by file and resolution alone, its size merely going
        // along with the request; a fitted one is looked up by its box as well.
        if (images_.has(image.file, highRes)) continue;
        const auto [width, height] = pixelSize(image);
        unloaded_.push_back({image.file, width, height});
      } else {
        const auto [w, h] = fittedBox(image);
        if (images_.fittedReady(image.file, highRes, image.fit, w, h)) continue;
        unloaded_.push_back({image.file, 0, 0, image.fit, w, h});
      }
    }
  }
}

// Areas are compared, not sides: a 100x100 texture drawn at 200x40 covers 8000 pixels against
// 10000 and is averaged, although it grows in width. Equal areas are averaged too. The mode stays
// with the texture, so it is set again before a copy at another size.
void PlainPainter::setScaleMode(SDL_Texture* texture, int width, int height, double toWidth,
                                double toHeight) {
  // Blocky pixels beat a blur when magnified; averaging keeps minified detail from shimmering.
  const bool magnified = toWidth * toHeight > static_cast<double>(width) * height;
  SDL_SetTextureScaleMode(texture, magnified ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

// A negative size means mirrored, with dst.x at the right edge: x 120 and width -40 become x 80
// and width 40, flipped. The sizes must be positive before setScaleMode multiplies them, or one
// mirrored axis would make the area negative.
void PlainPainter::copy(SDL_Texture* texture, int width, int height, SDL_FRect dst) {
  int flip = SDL_FLIP_NONE;
  if (dst.w < 0) {
    dst.x += dst.w, dst.w = -dst.w;
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (dst.h < 0) {
    dst.y += dst.h, dst.h = -dst.h;
    flip |= SDL_FLIP_VERTICAL;
  }
  setScaleMode(texture, width, height, dst.w, dst.h);
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

// The box in pixels, not rounded. If either side is zero or negative both become 0, as a mirrored
// or empty image is not treated as fitted.
std::pair<float, float> PlainPainter::fittedBox(const Image& image) const {
  const auto scale = static_cast<float>(view_.scale);
  const float w = image.width * image.scaleX * scale, h = image.height * image.scaleY * scale;
  return w > 0 && h > 0 ? std::pair{w, h} : std::pair{0.0f, 0.0f};
}

// The node's position is its centre. Width and height keep their sign, which copy needs to tell
// that the image is mirrored.
SDL_FRect PlainPainter::imageRect(const Image& image, float ox, float oy) const {
  const float w = image.width * image.scaleX;
  const float h = image.height * image.scaleY;
  const auto scale = static_cast<float>(view_.scale);
  return {static_cast<float>(view_.toPixelX(ox + image.x - w / 2)),
          static_cast<float>(view_.toPixelY(oy + image.y - h / 2)), w * scale, h * scale};
}

// The test for a fitted image must agree with `fitted` in paintImage; otherwise a texture fetched
// for one way of drawing would be drawn the other way. Mirrored or empty images take the stretched
// path whatever their fit.
const LoadedImage& PlainPainter::loadedFor(const Image& image) {
  if (image.fit != ImageFit::Stretch && image.width * image.scaleX > 0 &&
      image.height * image.scaleY > 0) {
    const auto [boxW, boxH] = fittedBox(image);
    return images_.getFitted(image.file, view_.highResolution(), image.fit, boxW, boxH);
  }
  const auto [pw, ph] = pixelSize(image);
  return images_.get(image.file, view_.highResolution(), pw, ph);
}

// The look must be an image's, as the cast is not checked. The size reported is the file's, which
// paintFitted also uses for the shape, and not that of the loaded texture.
PictureFacts PlainPainter::pictureFacts(const Look& look) {
  const LoadedImage& loaded = loadedFor(static_cast<const Image&>(*look.node));
  return {loaded.texture != nullptr && loaded.width > 0, loaded.opaque, loaded.fileWidth,
          loaded.fileHeight};
}

// Picks one of four ways: a placeholder when there is no texture, paintFitted for fitted art, copy
// for mirrored images or those that round to no pixels, and otherwise a copy onto whole pixels.
void PlainPainter::paintImage(const Image& image, float ox, float oy, float alpha) {
  const float w = image.width * image.scaleX;
  const float h = image.height * image.scaleY;
  const SDL_FRect dst = imageRect(image, ox, oy);
  const float shown = alpha * image.color.a;
  const bool fitted = image.fit != ImageFit::Stretch && w > 0 && h > 0;
  const auto [pw, ph] = fitted ? std::pair{0, 0} : pixelSize(image);
  const LoadedImage& loaded = loadedFor(image);
  if (loaded.texture == nullptr) {
    paintPlaceholder(dst, shown);
    return;
  }
  // Tint, alpha and blend mode are state of the texture, which several nodes may share, so they
  // are set for every draw, and again on a scaled copy, which is a texture of its own. Blending is
  // skipped only if the picture is opaque and shown at full alpha.
  auto prepare = [&](SDL_Texture* texture) {
    SDL_SetTextureColorMod(texture, channel(image.color.r), channel(image.color.g),
                           channel(image.color.b));
    SDL_SetTextureAlphaMod(texture, channel(shown));
    SDL_SetTextureBlendMode(texture,
                            loaded.opaque && shown >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  };
  prepare(loaded.texture);
  if (fitted) {
    paintFitted(image.fit, loaded, dst, prepare);
    return;
  }
  // pixelSize drops the sign, so mirrored images have to go through copy, which flips them. An
  // image 0.4 pixels wide rounds to 0 and also goes there, keeping its fractional rectangle.
  if (w < 0 || h < 0 || pw <= 0 || ph <= 0) {
    copy(loaded.texture, loaded.width, loaded.height, dst);
    return;
  }
  // Whole pixels: a texture made for this size is then copied as it is, never resampled.
  const SDL_Rect whole{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                       pw, ph};
  if (SDL_Texture* scaled = scaledCopy(loaded, pw, ph, false)) {
    prepare(scaled);
    SDL_RenderCopy(renderer_, scaled, nullptr, &whole);
    return;
  }
  setScaleMode(loaded.texture, loaded.width, loaded.height, pw, ph);
  SDL_RenderCopy(renderer_, loaded.texture, nullptr, &whole);
}

// Expects loaded.texture to be prepared by the caller already, for the case where no scaled copy
// is to be had; `prepare` is run here only on the scaled one.
template <class Prepare>
void PlainPainter::paintFitted(ImageFit fit, const LoadedImage& loaded, const SDL_FRect& dst,
                               const Prepare& prepare) {
  if (loaded.width <= 0 || loaded.height <= 0) return;
  const auto [fw, fh] = fittedSize(fit, loaded.fileWidth, loaded.fileHeight, dst.w, dst.h);
  // Centred in the box, and possibly larger than it: art 150 wide in a box of 100 starts 25 pixels
  // to the left and loses 25 on either side to the clip.
  const SDL_Rect whole{static_cast<int>(std::lround(dst.x + (dst.w - fw) / 2)),
                       static_cast<int>(std::lround(dst.y + (dst.h - fh) / 2)), fw, fh};
  // Cropped to its rectangle as well as to the content area.
  SDL_Rect before{}, clip{};
  SDL_RenderGetClipRect(renderer_, &before);
  const SDL_Rect box{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                     static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
  // Whether a clip was set is remembered apart from its rectangle, so that at the end clipping is
  // turned off again rather than set to an empty rectangle. The early return below comes before
  // the clip is changed and has nothing to restore.
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  if (!clipped) {
    clip = box;
  } else if (SDL_IntersectRect(&before, &box, &clip) == SDL_FALSE) {
    return;
  }
  SDL_RenderSetClipRect(renderer_, &clip);
  if (SDL_Texture* scaled = scaledCopy(loaded, fw, fh, fw > box.w || fh > box.h)) {
    prepare(scaled);
    SDL_RenderCopy(renderer_, scaled, nullptr, &whole);
  } else {
    setScaleMode(loaded.texture, loaded.width, loaded.height, fw, fh);
    SDL_RenderCopy(renderer_, loaded.texture, nullptr, &whole);
  }
  SDL_RenderSetClipRect(renderer_, clipped ? &before : nullptr);
}

std::pair<int, int> PlainPainter::pixelSize(const Image& image) const {
  return {static_cast<int>(std::lround(std::abs(image.width * image.scaleX) * view_.scale)),
          static_cast<int>(std::lround(std::abs(image.height * image.scaleY) * view_.scale))};
}

// Works out where the letters, backdrop and outline go without drawing them. place.rendered stays
// null when there is no raster, and place.outline when there is no outline or it failed, in which
// case the text is still drawn. The place points into texts_, so the first raster must outlive the
// second render call below.
PlainPainter::TextPlace PlainPainter::placeText(const Text& text, float ox, float oy) {
  TextPlace place;
  const RenderedText& rendered = texts_.render(text);
  if (rendered.texture == nullptr) return place;
  place.rendered = &rendered;
  // The layout box is centred on the text's position; lines narrower than a wrapped box sit in
  // it as aligned (SDL_ttf aligns within the widest line only).
  float inset = 0;
  if (rendered.width < rendered.boxWidth) {
    const auto spare = static_cast<float>(rendered.boxWidth - rendered.width);
    if (text.align == TextAlign::Center) inset = spare / 2;
    if (text.align == TextAlign::Right) inset = spare;
  }
  const double cx = view_.toPixelX(ox + text.x);
  const double cy = view_.toPixelY(oy + text.y);
  // The raster is already in window pixels, so only the text's own scale applies here, not the
  // view's.
  const float left = static_cast<float>(cx) - rendered.boxWidth * text.scaleX / 2;
  const float top = static_cast<float>(cy) - rendered.height * text.scaleY / 2;
  // Whole pixels at scale 1: a glyph raster drawn between pixels would blur.
  const SDL_FRect dst{std::round(left + inset * text.scaleX), std::round(top),
                      rendered.width * text.scaleX, rendered.height * text.scaleY};
  place.dst = dst;
  const auto scale = static_cast<float>(view_.scale);
  if (text.backdrop.a > 0) {
    const float pad = text.backdropPadding * scale;
    // The pill reaches out by the padding plus a quarter of the height on either side, leaving
    // room for its round ends: text 100x40 with a pad of 8 gets a pill 136x48, starting 18 to the
    // left and 4 above.
    place.pill = {dst.x - pad - dst.h / 4, dst.y - pad / 2, dst.w + 2 * pad + dst.h / 2,
                  dst.h + pad};
  }
  if (text.outline > 0) {
    // An outline too thin to round to a pixel is still drawn one pixel wide.
    place.rim = std::max(1, static_cast<int>(std::lround(text.outline * scale)));
    const RenderedText& outline = texts_.render(text, place.rim);
    if (outline.texture != nullptr) {
      place.outline = &outline;
      place.around = {dst.x - static_cast<float>(place.rim) * text.scaleX,
                      dst.y - static_cast<float>(place.rim) * text.scaleY,
                      outline.width * text.scaleX, outline.height * text.scaleY};
    }
  }
  return place;
}

// Backdrop, outline and letters are drawn in that order, each over the one before. Colours are set
// as texture tints at draw time, with the leaf's alpha multiplied into each part's own.
void PlainPainter::paintText(const Text& text, float ox, float oy, float alpha) {
  const TextPlace place = placeText(text, ox, oy);
  if (place.rendered == nullptr) return;
  const RenderedText& rendered = *place.rendered;
  if (text.backdrop.a > 0) {
    roundRects_.draw(place.pill, place.pill.h / 2,
                     {channel(text.backdrop.r), channel(text.backdrop.g), channel(text.backdrop.b),
                      channel(alpha * text.backdrop.a)});
  }
  if (place.outline != nullptr) {
    const RenderedText& outline = *place.outline;
    SDL_SetTextureColorMod(outline.texture, channel(text.outlineColor.r),
                           channel(text.outlineColor.g), channel(text.outlineColor.b));
    SDL_SetTextureAlphaMod(outline.texture, channel(alpha * text.outlineColor.a));
    copy(outline.texture, outline.width, outline.height, place.around);
  }
  SDL_SetTextureColorMod(rendered.texture, channel(text.color.r), channel(text.color.g),
                         channel(text.color.b));
  SDL_SetTextureAlphaMod(rendered.texture, channel(alpha * text.color.a));
  copy(rendered.texture, rendered.width, rendered.height, place.dst);
}

// Unlike imageRect this drops the sign: a rounded rectangle looks the same mirrored, and the
// drawing code then gets no negative sizes.
SDL_FRect PlainPainter::roundRectRect(const RoundRect& rect, float ox, float oy) const {
  const float w = rect.width * rect.scaleX;
  const float h = rect.height * rect.scaleY;
  const auto scale = static_cast<float>(view_.scale);
  return {static_cast<float>(view_.toPixelX(ox + rect.x - std::abs(w) / 2)),
          static_cast<float>(view_.toPixelY(oy + rect.y - std::abs(h) / 2)), std::abs(w) * scale,
          std::abs(h) * scale};
}

void PlainPainter::paintRoundRect(const RoundRect& rect, float ox, float oy, float alpha) {
  const auto scale = static_cast<float>(view_.scale);
  const SDL_FRect dst = roundRectRect(rect, ox, oy);
  const SDL_Color color{channel(rect.color.r), channel(rect.color.g), channel(rect.color.b),
                        channel(alpha * rect.color.a)};
  // At most half the shorter side, so the inner rectangle never gets a negative size: a border of
  // 8 on 20x10 becomes 5.
  const float border = std::min(rect.borderWidth * scale, std::min(dst.w, dst.h) / 2);
  if (border > 0 && rect.borderColor.a > 0) {
    // The fill covers just the inside of the border, so a translucent border does not show the
    // fill through it. Its radius shrinks by the border, 12 with a border of 4 giving 8, and stops
    // at 0, where the inner corners are square.
    const SDL_FRect inner{dst.x + border, dst.y + border, dst.w - 2 * border, dst.h - 2 * border};
    if (color.a > 0) {
      roundRects_.draw(inner, std::max(0.0f, rect.radius * scale - border), color);
    }
    rings_.draw(renderer_, dst, rect.radius * scale, border,
                {channel(rect.borderColor.r), channel(rect.borderColor.g),
                 channel(rect.borderColor.b), channel(alpha * rect.borderColor.a)});
    return;
  }
  if (color.a == 0) return;
  roundRects_.draw(dst, rect.radius * scale, color);
}

// Stands in for a picture without a texture: a magenta box with a dark frame and both diagonals,
// at the image's place and alpha. Mirrored sizes are turned positive first, since an empty or
// negative rectangle is not drawn.
void PlainPainter::paintPlaceholder(const SDL_FRect& rect, float alpha) {
  SDL_FRect dst = rect;
  if (dst.w < 0) dst.x += dst.w, dst.w = -dst.w;
  if (dst.h < 0) dst.y += dst.h, dst.h = -dst.h;
  const Uint8 a = channel(alpha);
  if (a == 0 || dst.w <= 0 || dst.h <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 255, 0, 255, a);
  SDL_RenderFillRectF(renderer_, &dst);
  SDL_SetRenderDrawColor(renderer_, 40, 0, 40, a);
  // A few pixels thick so it reads at any size.
  const float thick = std::clamp(std::min(dst.w, dst.h) / 40, 1.0f, 4.0f);
  for (float t = 0; t < thick; t += 1) {
    const SDL_FRect border{dst.x + t, dst.y + t, dst.w - 2 * t, dst.h - 2 * t};
    SDL_RenderDrawRectF(renderer_, &border);
    SDL_RenderDrawLineF(renderer_, dst.x + t, dst.y, dst.x + dst.w - 1, dst.y + dst.h - 1 - t);
    SDL_RenderDrawLineF(renderer_, dst.x, dst.y + t, dst.x + dst.w - 1 - t, dst.y + dst.h - 1);
    SDL_RenderDrawLineF(renderer_, dst.x + dst.w - 1 - t, dst.y, dst.x, dst.y + dst.h - 1 - t);
    SDL_RenderDrawLineF(renderer_, dst.x + dst.w - 1, dst.y + t, dst.x + t, dst.y + dst.h - 1);
  }
}

// A screen still to come: what it hides as well (an answer's mark), so showing it never waits
// on a decode.
void PlainPainter::decodeAhead(std::span<const Group* const> groups) {
  unloaded_.clear();
  for (const Group* group : groups) {
    // Null groups are allowed and skipped. The group's own visibility is not asked, as the screen
    // is not on show yet.
    if (group != nullptr) collectUnloaded(*group, group->alpha, true);
  }
  images_.warm(unloaded_, view_.highResolution());
  unloaded_.clear();
}

// Walks the group afresh on each call and loads the first picture found missing. True says that
// one was attempted, not that it succeeded, so a caller looping until false depends on the image
// cache no longer reporting that picture as missing.
bool PlainPainter::loadOneAhead(const Group& group) {
  unloaded_.clear();
  collectUnloaded(group, group.alpha, true);
  if (unloaded_.empty()) return false;
  images_.loadAhead({unloaded_.data(), 1}, view_.highResolution());
  unloaded_.clear();
  return true;
}

// The results are dropped: the calls serve to leave the rasters with texts_. The rim must be
// computed exactly as in placeText, or the frame would ask for an outline of another width.
void PlainPainter::rasteriseAhead(const Text& text) {
  texts_.render(text);
  if (text.outline > 0) {
    const auto scale = static_cast<float>(view_.scale);
    texts_.render(text, std::max(1, static_cast<int>(std::lround(text.outline * scale))));
  }
}

}  // namespace rt::sdl
