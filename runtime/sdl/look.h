// What one leaf of the display list looks like on a frame: every field that decides its pixels.
// Two frames' looks compared from the bottom up tell how many layers stayed still.
#pragma once

#include <span>
#include <string>

#include "runtime/node.h"

namespace rt::sdl {

struct Look {
  const Node* node = nullptr;
  Node::Kind kind = Node::Kind::Group;
  float ox = 0, oy = 0, alpha = 0;  // its parent's origin and its own effective alpha
  float x = 0, y = 0, width = 0, height = 0, scaleX = 1, scaleY = 1;
  Color color;
  std::string file;  // images
  ImageFit fit = ImageFit::Stretch;
  std::string text, font;  // texts
  float size = 0, wrapWidth = 0, inset = 0, outline = 0, backdropPadding = 0;
  TextAlign align = TextAlign::Center;
  Color outlineColor, backdrop;
  float radius = 0, borderWidth = 0;  // rounded rectangles
  Color borderColor;

  friend bool operator==(const Look&, const Look&) = default;

  // NOTE: a field added to a node that changes how it is drawn belongs here too, or a change to
  // it alone would leave a still layer's old picture on screen.
  void take(const Node& leaf, float parentX, float parentY, float shown) {
    node = &leaf;
    kind = leaf.kind();
    ox = parentX, oy = parentY, alpha = shown;
    x = leaf.x, y = leaf.y, width = leaf.width, height = leaf.height;
    scaleX = leaf.scaleX, scaleY = leaf.scaleY;
    color = leaf.color;
    // Assigned rather than rebuilt, so an unchanged frame reuses the strings' memory.
    file.clear(), text.clear(), font.clear();
    fit = ImageFit::Stretch;
    size = wrapWidth = inset = outline = backdropPadding = radius = borderWidth = 0;
    align = TextAlign::Center;
    outlineColor = backdrop = borderColor = Color{};
    switch (kind) {
      case Node::Kind::Image: {
        const auto& image = static_cast<const Image&>(leaf);
        file = image.file;
        fit = image.fit;
        break;
      }
      case Node::Kind::Text: {
        const auto& t = static_cast<const Text&>(leaf);
        text = t.text, font = t.font;
        size = t.size, wrapWidth = t.wrapWidth, inset = t.inset, outline = t.outline;
        backdropPadding = t.backdropPadding, align = t.align;
        outlineColor = t.outlineColor, backdrop = t.backdrop;
        break;
      }
      case Node::Kind::RoundRect: {
        const auto& rect = static_cast<const RoundRect&>(leaf);
        radius = rect.radius, borderWidth = rect.borderWidth, borderColor = rect.borderColor;
        break;
      }
      case Node::Kind::Group:
        break;
    }
  }
};

// Alike on screen: every field but the node they were taken from (a screen built ahead looks as
// the real one will).
inline bool alike(const Look& a, const Look& b) {
  if (a.node == b.node) return a == b;
  Look other = b;
  other.node = a.node;
  return a == other;
}

// Whether `looks` begin with `first`, alike.
inline bool beginsWith(std::span<const Look> looks, std::span<const Look> first) {
  if (first.size() > looks.size()) return false;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (!alike(looks[i], first[i])) return false;
  }
  return true;
}

}  // namespace rt::sdl
