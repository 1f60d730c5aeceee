#include "app/startup.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/diag.h"
#include "screens/lifeline_table.h"
#include "screens/names.h"
#include "screens/register_screens.h"

namespace kestrand {

namespace {

constexpr int kInitialCounter = 5;
constexpr const char* kAppId = "com.fernwick.games.kestrand";

std::string shown(std::optional<int> value) {
  return value ? std::to_string(*value) : std::string("nil");
}

// Each counter as stored, then the ones absent started afresh. A box is written then unless
// it could not be read at all: what it holds may be fine and is kept for a later run.
void readCounters(LifelineStores& stores, GameState& state, rt::Console& console) {
  struct Counter {
    CounterStore& store;
    int& left;
    std::optional<int> stored;
  };
  std::vector<Counter> counters;
  for (const LifelineRow& row : lifelineTable()) {
    counters.push_back({stores.of(row.name), state.lifelinesLeft[row.name], std::nullopt});
  }
  for (Counter& counter : counters) {
    counter.stored = counter.store.read();
    counter.left = counter.stored.value_or(0);
    console.line(shown(counter.stored));
  }
  for (Counter& counter : counters) {
    if (counter.stored) continue;
    if (counter.store.unreadable()) {
      rt::diag(counter.store.name() + ": playing with " + std::to_string(kInitialCounter) +
               " for this run");
    } else {
      counter.store.write(kInitialCounter);
    }
    counter.left = kInitialCounter;
    console.line(std::to_string(counter.left));
  }
}

}  // namespace

Session::Session(const Services& services, LifelineStores stores, const QuestionBank& bank,
                 GameState& state, Sounds sounds, StorePage store,
                 std::filesystem::path documentsDir, rt::Catalogue words)
    : stores(std::move(stores)),
      words(std::move(words)),
      game(services, bank, state, this->stores, sounds, std::move(store), std::move(documentsDir),
           this->words),
      prompt(game),
      keys(game) {}

std::unique_ptr<Session> startUp(const Services& services, rt::BoxStore& boxes,
                                 const QuestionBank& bank, GameState& state,
                                 const Settings& settings) {
  services.native.hideStatusBar();

  // Texture sampling (nearest when magnified, linear when minified) is chosen by the backend for
  // every draw, so there is nothing to set here.

  std::vector<LifelineStores::Kept> kept;
  for (const LifelineRow& row : lifelineTable()) kept.push_back({row.name, row.box});
  LifelineStores stores(boxes, kept);
  readCounters(stores, state, services.console);

  Sounds sounds;
  sounds.click = services.audio.load("click.mp3");
  sounds.cheers = services.audio.load("cheers.mp3");

  auto session = std::make_unique<Session>(services, std::move(stores), bank, state, sounds,
                                           StorePage{settings.storeBaseUrl, kAppId},
                                           settings.documentsDir, settings.words);
  registerScreens(session->game, session->prompt);

  services.ads.initialise("vungle", services.native.platformName() == "Android"
                                        ? settings.adIds.android
                                        : settings.adIds.other);

  services.engine.run([&] { services.engine.screens().goTo(names::kTitle); });
  return session;
}

}  // namespace kestrand
