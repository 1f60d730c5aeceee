// Which leaves a frame may leave out: those under a leaf that paints the whole content area
// opaquely, and those drawn with no alpha at all. A leaf wrongly taken for hiding all would
// leave the ones under it unseen, so the rule is also checked against what SDL's software
// renderer really fills.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/node.h"
#include "runtime/sdl/hidden_leaves.h"
#include "runtime/sdl/shown_leaves.h"
#include "runtime/viewport.h"

namespace {

using rt::Color;
using rt::Group;
using rt::ImageFit;
using rt::Viewport;
using rt::sdl::Look;
using rt::sdl::PictureFacts;

// A 360x640 content area in a 1080x1922 window: scale 3, a pixel of bar above and below.
struct Screen {
  Viewport view = Viewport::fit(360, 640, 1080, 1922);
  SDL_Rect content{static_cast<int>(std::lround(view.offsetX)),
                   static_cast<int>(std::lround(view.offsetY)),
                   static_cast<int>(std::lround(view.contentWidth* view.scale)),
                   static_cast<int>(std::lround(view.contentHeight* view.scale))};
  Group root;
  std::map<std::string, PictureFacts> pictures{
      {"photo.jpg", {true, true, 800, 1423}},     // opaque, the shape of the content near enough
      {"wide.jpg", {true, true, 1600, 900}},      // opaque, landscape
      {"overlay.png", {true, false, 800, 1423}},  // with an alpha channel
      {"missing.jpg", {false, false, 0, 0}},      // drawn as a placeholder
  };

  rt::Image& photo(const std::string& file, float alpha = 1, ImageFit fit = ImageFit::Stretch) {
    rt::Image& image = root.addImage(file, 180, 320, 360, 640);
    image.alpha = alpha;
    image.fit = fit;
    return image;
  }
  rt::RoundRect& curtain(float alpha) {
    rt::RoundRect& rect = root.addRoundRect(180, 320, 360, 640, 0, Color{0, 0, 0, 1});
    rect.alpha = alpha;
    return rect;
  }
  std::vector<Look> looks() const {
    std::vector<Look> all;
    rt::sdl::forEachShownLeaf(root, 0, 0, 1, [&](const rt::Node& node, float x, float y, float a) {
      all.emplace_back().take(node, x, y, a);
    });
    return all;
  }
  std::optional<std::size_t> hiding() const {
    const std::vector<Look> all = looks();
    return rt::sdl::topmostHidingAll(all, view, content,
                                     [this](const Look& look) { return pictures.at(look.file); });
  }
};

TEST(HiddenLeaves, TheTopmostOpaqueFullWindowLeafHidesWhatLiesUnderIt) {
  Screen s;
  s.photo("photo.jpg");          // 0: the backdrop
  s.photo("overlay.png", 0.4f);  // 1: a translucent photo over it
  s.root.addRoundRect(180, 320, 300, 600, 20, Color{0, 0, 0, 0.5f});  // 2: a panel
  s.root.addText("Next", "arial", 30, 180, 500);
  EXPECT_EQ(s.hiding(), std::optional<std::size_t>{0});

  s.photo("photo.jpg");  // 4: the next screen's backdrop, fully shown
  EXPECT_EQ(s.hiding(), std::optional<std::size_t>{4});
  s.curtain(1);  // 5: the fade at its darkest
  EXPECT_EQ(s.hiding(), std::optional<std::size_t>{5});
}

TEST(HiddenLeaves, LeavesThatLetAnythingThroughHideNothing) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> add;
  };
  const std::vector<Case> cases = {
      {"a photo faded a little", [](Screen& s) { s.photo("photo.jpg", 0.99f); }},
      {"a photo tinted see-through",
       [](Screen& s) {
         s.photo("photo.jpg").color = Color{1, 1, 1, 0.9f};
       }},
      {"a picture with an alpha channel", [](Screen& s) { s.photo("overlay.png"); }},
      {"a missing picture", [](Screen& s) { s.photo("missing.jpg"); }},
      {"a photo a pixel short on the right",
       [](Screen& s) { s.photo("photo.jpg").width = 360 - 1.0f / 3; }},
      {"a photo moved down by two pixels", [](Screen& s) { s.photo("photo.jpg").y += 2.0f / 3; }},
      {"a photo mirrored", [](Screen& s) { s.photo("photo.jpg").scaleX = -1; }},
      {"a landscape photo fitted inside",
       [](Screen& s) { s.photo("wide.jpg", 1, ImageFit::Contain); }},
      {"the curtain part-way", [](Screen& s) { s.curtain(0.98f); }},
      {"a rounded panel over all of it",
       [](Screen& s) {
         s.root.addRoundRect(180, 320, 360, 640, 8, Color{0, 0, 0, 1});
       }},
      {"a rectangle with a see-through border",
       [](Screen& s) {
         rt::RoundRect& rect = s.curtain(1);
         rect.borderWidth = 4;
         rect.borderColor = Color{1, 1, 1, 0.5f};
       }},
  };
  for (const Case& c : cases) {
    Screen s;
    c.add(s);
    EXPECT_EQ(s.hiding(), std::nullopt) << c.what;
  }
}

TEST(HiddenLeaves, FittedArtHidesAllWhenItCoversItsBoxAndTheBoxTheWindow) {
  Screen s;
  s.photo("wide.jpg", 1, ImageFit::Cover);  // cropped about its centre to the window
  EXPECT_EQ(s.hiding(), std::optional<std::size_t>{0});
  Screen small;
  small.root.addImage("wide.jpg", 180, 320, 300, 640).fit = ImageFit::Cover;
  EXPECT_EQ(small.hiding(), std::nullopt);
}

TEST(HiddenLeaves, OnlyLeavesDrawnWithNoAlphaDrawNothing) {
  Screen s;
  s.photo("photo.jpg").color = Color{1, 1, 1, 0};
  s.photo("photo.jpg", 0.001f);
  rt::Text& quiet = s.root.addText("hi", "arial", 20, 10, 10);
  quiet.color = Color{0, 0, 0, 0};
  rt::Text& outlined = s.root.addText("hi", "arial", 20, 10, 10);
  outlined.color = Color{0, 0, 0, 0};
  outlined.outline = 2;
  rt::Text& pill = s.root.addText("hi", "arial", 20, 10, 10);
  pill.color = Color{0, 0, 0, 0};
  pill.backdrop = Color{0, 0, 0, 0.5f};
  s.root.addRoundRect(10, 10, 20, 20, 4, Color{0, 0, 0, 0});
  s.photo("photo.jpg", 0.01f);
  const std::vector<bool> nothing = {true, true, true, false, false, true, false};
  const std::vector<Look> looks = s.looks();
  ASSERT_EQ(looks.size(), nothing.size());
  for (std::size_t i = 0; i < looks.size(); ++i) {
    EXPECT_EQ(rt::sdl::drawsNothing(looks[i]), nothing[i]) << "leaf " << i;
  }
}

// Wherever the rule says a rectangle fills a clip, SDL's software renderer fills every pixel of
// it, at fractional corners and sizes too.
TEST(HiddenLeaves, WhatTheRuleCallsFilledTheSoftwareRendererFills) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 24, 24, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  const SDL_Rect clip{4, 3, 15, 17};
  int claimed = 0;
  for (float x : {2.9f, 3.5f, 3.9f, 4.0f, 4.3f, 4.5f, 4.6f}) {
    for (float w : {14.2f, 14.6f, 15.0f, 15.4f, 15.5f, 16.1f}) {
      const SDL_FRect rect{x, x - 1, w, w + 2};
      if (!rt::sdl::fillsAll(rect, clip)) continue;
      ++claimed;
      SDL_FillRect(surface, nullptr, 0);
      SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
      SDL_RenderFillRectF(renderer, &rect);
      SDL_RenderPresent(renderer);
      const auto* pixels = static_cast<const Uint32*>(surface->pixels);
      int empty = 0;
      for (int py = clip.y; py < clip.y + clip.h; ++py) {
        for (int px = clip.x; px < clip.x + clip.w; ++px) {
          if ((pixels[py * surface->pitch / 4 + px] & 0xffffff) == 0) ++empty;
        }
      }
      EXPECT_EQ(empty, 0) << "x " << x << " w " << w;
    }
  }
  EXPECT_GT(claimed, 5);                                     // the table reaches the rule's edges
  EXPECT_FALSE(rt::sdl::fillsAll({4.6f, 3, 15, 17}, clip));  // no GPU fills pixel 4's centre
  EXPECT_FALSE(rt::sdl::fillsAll({4, 3, 14.4f, 17}, clip));  // nor the last column's
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
