// What every screen receives: the platform's services, the shared record, the stores and the
// process-wide values. Built in one step by start-up once the stores are open and the sounds
// loaded; screens hold it by reference.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "game/game_state.h"
#include "game/lifeline_stores.h"
#include "game/question_bank.h"
#include "runtime/ads.h"
#include "runtime/audio.h"
#include "runtime/catalogue.h"
#include "runtime/console.h"
#include "runtime/engine.h"
#include "runtime/native.h"
#include "runtime/random.h"
#include "runtime/text_metrics.h"

namespace kestrand {

// The platform's side, as the app opens it.
struct Services {
  rt::Engine& engine;
  rt::Audio& audio;
  rt::Native& native;
  rt::Ads& ads;
  rt::Random& random;
  rt::Console& console;
  rt::TextMetrics& textMetrics;  // sizes of texts as the backend will draw them
};

struct Sounds {
  rt::SoundId click = rt::kNoSound;
  rt::SoundId cheers = rt::kNoSound;
};

// The app's page in the store, which reviews open and shares link to.
struct StorePage {
  std::string baseUrl;  // the store's base address
  std::string appId;    // the package identifier
  std::string link() const { return baseUrl + "/store/apps/details?id=" + appId; }
};

struct Game : Services {
  Game(const Services& services, const QuestionBank& bank, GameState& state, LifelineStores& stores,
       Sounds sounds, StorePage store, std::filesystem::path documentsDir,
       const rt::Catalogue& words)
      : Services(services),
        bank(bank),
        state(state),
        stores(stores),
        sounds(sounds),
        store(std::move(store)),
        documentsDir(std::move(documentsDir)),
        words(words),
        w(engine.width()),
        h(engine.height()) {}
  // The coming screen the engine holds is built from this game: it goes with it.
  ~Game() { engine.screens().likelyNext({}); }  // its previews hold this game
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  const QuestionBank& bank;
  GameState& state;
  LifelineStores& stores;
  const Sounds sounds;
  const StorePage store;
  const std::filesystem::path documentsDir;  // the data folder
  const rt::Catalogue& words;                // the player's language; empty for English
  const float w, h;                          // the content area

  // The size a text will be drawn at, for layouts that depend on it.
  rt::Size measure(const rt::Text& text) const { return textMetrics.measure(text); }
  // A text as the player's language shows it (as given in English).
  std::string tr(std::string_view source) const { return std::string(words(source)); }
  bool english() const { return words.language().empty(); }
  std::string storeLink() const { return store.link(); }
  void playClick() { audio.play(sounds.click); }
};

}  // namespace kestrand
