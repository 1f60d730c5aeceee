// Advertising where there is no ad network: each call is logged (rt::note) and, in a window a
// player watches, a placeholder card stands where the advertisement would.
#pragma once

#include <string>

#include "runtime/ads.h"
#include "runtime/catalogue.h"
#include "runtime/engine.h"

namespace rt {

class StandInAds final : public Ads {
 public:
  // Logs "ads init <provider> <app id>".
  void initialise(std::string_view provider, std::string_view appId) override;
  // Logs "ads show", also before initialise(); then shows a card if asked to.
  void show() override;

  // From now on every advertisement also lays a card over every screen, in `font`, until it is
  // tapped or a few seconds have passed, in the language of `words`. Nothing waits for it.
  void showCards(Engine& engine, std::string font, Catalogue words = {});

 private:
  void showCard();

  Engine* engine_ = nullptr;
  std::string font_;
  Catalogue words_;
};

}  // namespace rt
