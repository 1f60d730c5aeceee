/*
 * Turns the display tree into JSON by walking it from the top layers down. dumpTree picks the
 * roots, the current screen's view and then the overlays, and dumpNode makes an object of each,
 * calling itself for a group's children. The fade curtain that the engine draws between those
 * layers is not reported. Numbers go through tidy or pixels first, so that they print short and
 * compare cleanly.
 */
#include "runtime/drive/dump.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/drive/measured_bounds.h"

namespace rt::drive {
namespace {

using nlohmann::json;

// A float as the shortest decimal that reads back as it (0.1f dumps as 0.1, not 0.100000001).
// (snprintf, not std::to_chars: the browser build's C++ library has no floating-point to_chars.)
double tidy(float value) {
  char digits[32];
  // Tries 1 to 8 significant digits and stops at the first that reads back as the same float. The
  // text is then read again as a double, since JSON numbers are doubles: 0.1f passes at one digit
  // and becomes the double 0.1.
  for (int precision = 1; precision < 9; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(digits, nullptr) == value) return std::strtod(digits, nullptr);
  }
  // Nine digits are enough for any float. NaN also ends here, as it equals nothing, and the JSON
  // library writes it as null.
  std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(value));
  return std::strtod(digits, nullptr);
}

// Window pixels to float precision, finer than a hundredth of a pixel: no 1920.0000000000002.
double pixels(double value) {
  return tidy(static_cast<float>(value));
}

json rect(double x, double y, double w, double h) {
  return {{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

const char* typeName(Node::Kind kind) {
  switch (kind) {
    case Node::Kind::Group:
      return "group";
    case Node::Kind::Image:
      return "image";
    case Node::Kind::Text:
      return "text";
    case Node::Kind::RoundRect:
      return "rect";
  }
  return "?";
}

json dumpNode(const Node& node, Backend& backend) {
  const Viewport& view = backend.viewport();
  const Rect b = measuredBounds(node, backend.textMetrics());
  // Fields that depend on the type start as null and are filled in below. Positions in "window"
  // include the view's offset, while sizes are only scaled.
  json out = {
      {"type", typeName(node.kind())},
      {"name", node.name.empty() ? json() : json(node.name)},
      {"text", nullptr},
      {"image", nullptr},
      {"file", nullptr},
      {"font", nullptr},
      {"size", nullptr},
      {"tint", nullptr},
      {"alpha", tidy(node.alpha)},
      {"visible", node.visible},
      {"enabled", node.enabled},
      {"bounds", rect(tidy(b.x), tidy(b.y), tidy(b.width), tidy(b.height))},
      {"window", rect(pixels(view.toPixelX(b.x)), pixels(view.toPixelY(b.y)),
                      pixels(b.width * view.scale), pixels(b.height * view.scale))},
      {"children", nullptr},
  };
  if (node.kind() != Node::Kind::Group) {
    out["tint"] = {tidy(node.color.r), tidy(node.color.g), tidy(node.color.b), tidy(node.color.a)};
  }
  switch (node.kind()) {
    case Node::Kind::Group: {
      json children = json::array();
      for (const auto& child : static_cast<const Group&>(node).children()) {
        // Hidden children stay in, marked by "visible"; only discarded ones are left out.
        if (!child->discarded()) children.push_back(dumpNode(*child, backend));
      }
      out["children"] = std::move(children);
      break;
    }
    case Node::Kind::Image: {
      const auto& image = static_cast<const Image&>(node);
      out["image"] = image.file;
      const auto drawn = backend.assets().resolve(image.file, view.highResolution());
      // A missing image is drawn as a placeholder: no file at all.
      if (!drawn.empty() && backend.assets().exists(drawn.filename().string())) {
        out["file"] = drawn.filename().string();
      }
      break;
    }
    case Node::Kind::Text: {
      const auto& text = static_cast<const Text&>(node);
      // Stored as it is: bytes that are not UTF-8 throw only when the JSON is written out, where
      // writeDump catches it.
      out["text"] = text.text;
      out["font"] = text.font;
      out["size"] = tidy(text.size);
      break;
    }
    case Node::Kind::RoundRect:
      break;
  }
  return out;
}

}  // namespace

json dumpTree(Engine& engine, Backend& backend) {
  json layers = json::array();
  // Without a current screen the first layer, if there is one, is an overlay.
  if (const Screen* screen = engine.screens().current()) {
    layers.push_back(dumpNode(screen->view(), backend));
  }
  for (const auto& overlay : engine.overlays().children()) {
    if (!overlay->discarded()) layers.push_back(dumpNode(*overlay, backend));
  }
  const std::string& name = engine.screens().currentName();
  const std::string renderer = backend.rendererName();
  return {{"screen", name.empty() ? json() : json(name)},
          {"layers", std::move(layers)},
          {"renderer", renderer.empty() ? json() : json(renderer)}};
}

}  // namespace rt::drive
