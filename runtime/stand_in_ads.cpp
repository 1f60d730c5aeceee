#include "runtime/stand_in_ads.h"

#include <string>

#include "runtime/diag.h"

namespace rt {

namespace {
constexpr double kCardMs = 5000;
// The close label stands at the top, where no screen keeps a control: a second tap aimed at it
// after the card has gone lands on nothing.
constexpr float kCloseY = 110;
}  // namespace

void StandInAds::initialise(std::string_view provider, std::string_view appId) {
  note("ads init " + std::string(provider) + " " + std::string(appId));
}

void StandInAds::show() {
  note("ads show");
  if (engine_ != nullptr) showCard();
}

void StandInAds::showCards(Engine& engine, std::string font, Catalogue words) {
  engine_ = &engine;
  font_ = std::move(font);
  words_ = std::move(words);
}

void StandInAds::showCard() {
  const float w = engine_->width(), h = engine_->height();
  Group& card = engine_->overlays().addGroup();
  card.name = "adCard";
  // The whole screen is the card's: a tap anywhere closes it, nothing beneath is reached.
  auto& backdrop = card.addRoundRect(w / 2, h / 2, w, h, 0, {0.05f, 0.03f, 0.1f, 0.92f});
  backdrop.spokenName = std::string(words_(N_("Close")));
  backdrop.onTouch = [](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended && e.target.parent() != nullptr) e.target.parent()->discard();
  };
  card.addText(std::string(words_(N_("Advertisement"))), font_, 70, w / 2, h / 2 - 110).color = {
      1, 1, 1, 1};
  auto& note = card.addText(std::string(words_(N_("A sponsor's video plays here on a phone."))),
                            font_, 36, w / 2, h / 2 + 10);
  note.wrapWidth = w - 100;
  note.color = {0.8f, 0.8f, 0.85f, 1};
  card.addText(std::string(words_(N_("Tap to close"))), font_, 34, w / 2, kCloseY).color = {
      0.85f, 0.85f, 0.9f, 1};
  Ref<Group> owner(card);
  engine_->scheduler().after(kCardMs, owner, [owner] {
    if (owner) owner->discard();
  });
}

}  // namespace rt
