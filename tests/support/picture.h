// What a player sees: the automation's dump of the display tree, flattened to what is drawn
// (shown objects with an alpha above 0; groups pass their visibility on and are left out),
// bottom-up: the screen on show, then the overlays.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/drive/dump.h"
#include "runtime/engine.h"
#include "runtime/geometry.h"
#include "tests/support/headless_backend.h"

namespace kestrand::testing {

struct Seen {
  std::string type;  // "image", "text" or "rect"
  std::string name, text, image, font;
  float size = 0, alpha = 1;
  rt::Color tint;
  rt::Rect bounds;  // content units
  bool enabled = true;
  std::size_t depth = 0;  // in draw order: a higher one is drawn above
};

inline bool within(const rt::Rect& inner, const rt::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}
inline bool overlap(const rt::Rect& a, const rt::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class Picture {
 public:
  // The picture as the automation's dump shows it, in content units.
  static Picture of(rt::Engine& engine) {
    rt::HeadlessBackend backend(
        rt::Viewport::fit(static_cast<int>(engine.width()), static_cast<int>(engine.height()),
                          static_cast<int>(engine.width()), static_cast<int>(engine.height())),
        KESTRAND_SOURCE_DIR "/assets");
    return Picture(rt::drive::dumpTree(engine, backend));
  }

  explicit Picture(const nlohmann::json& dump) {
    for (const auto& layer : dump["layers"]) add(layer);
  }

  const std::vector<Seen>& drawn() const { return drawn_; }

  // The topmost drawn thing that shows exactly `text`, draws `file`, or holds the named reference
  // `name`; when there is none the test fails and an empty one stands in.
  const Seen& text(const std::string& text) const {
    return topmost([&](const Seen& s) { return s.type == "text" && s.text == text; }, text);
  }
  const Seen& image(const std::string& file) const {
    return topmost([&](const Seen& s) { return s.type == "image" && s.image == file; }, file);
  }
  const Seen& named(const std::string& name) const {
    return topmost([&](const Seen& s) { return s.name == name; }, name);
  }
  bool shows(const std::string& text) const {
    for (const Seen& s : drawn_) {
      if (s.type == "text" && s.text == text) return true;
    }
    return false;
  }
  // Each drawn thing in draw order as "image FILE", "text TEXT" or "rect".
  std::vector<std::string> outline() const {
    std::vector<std::string> out;
    for (const Seen& s : drawn_) {
      out.push_back(s.type == "image"  ? "image " + s.image
                    : s.type == "text" ? "text " + s.text
                                       : s.type);
    }
    return out;
  }

 private:
  template <class Match>
  const Seen& topmost(Match match, const std::string& what) const {
    for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it) {
      if (match(*it)) return *it;
    }
    ADD_FAILURE() << "nothing drawn shows " << what;
    static const Seen kNone;
    return kNone;
  }

  void add(const nlohmann::json& node) {
    if (!node["visible"].get<bool>() || node["alpha"].get<float>() <= 0) return;
    if (node["tint"].is_array() && node["tint"][3].get<float>() <= 0) return;  // see-through
    if (node["type"] == "group") {
      for (const auto& child : node["children"]) add(child);
      return;
    }
    Seen s;
    s.type = node["type"].get<std::string>();
    auto str = [&](const char* key) {
      return node[key].is_string() ? node[key].get<std::string>() : std::string();
    };
    s.name = str("name");
    s.text = str("text");
    s.image = str("image");
    s.font = str("font");
    if (node["size"].is_number()) s.size = node["size"].get<float>();
    s.alpha = node["alpha"].get<float>();
    if (node["tint"].is_array()) {
      const auto& t = node["tint"];
      s.tint = {t[0].get<float>(), t[1].get<float>(), t[2].get<float>(), t[3].get<float>()};
    }
    const auto& b = node["bounds"];
    s.bounds = {b["x"].get<float>(), b["y"].get<float>(), b["w"].get<float>(), b["h"].get<float>()};
    s.enabled = node["enabled"].get<bool>();
    s.depth = drawn_.size();
    drawn_.push_back(std::move(s));
  }

  std::vector<Seen> drawn_;
};

}  // namespace kestrand::testing
