// What start-up prepares and every screen receives: the shared record, the stores, the services
// and the process-wide values. Owned by main; screens hold it by reference.
#pragma once

#include <filesystem>
#include <string>

#include "game/counter_store.h"
#include "game/game_state.h"
#include "game/question_bank.h"
#include "runtime/ads.h"
#include "runtime/audio.h"
#include "runtime/console.h"
#include "runtime/engine.h"
#include "runtime/native.h"
#include "runtime/random.h"
#include "runtime/text_metrics.h"

namespace kestrand {

class RewardPrompt;

struct Sounds {
  rt::SoundId click = rt::kNoSound;
  rt::SoundId cheers = rt::kNoSound;
};

struct Game {
  Game(rt::Engine& engine, rt::Audio& audio, rt::Native& native, rt::Ads& ads, rt::Random& random,
       rt::Console& console, const QuestionBank& bank, GameState& state)
      : engine(engine),
        audio(audio),
        native(native),
        ads(ads),
        random(random),
        console(console),
        bank(bank),
        state(state) {}

  rt::Engine& engine;
  rt::Audio& audio;
  rt::Native& native;
  rt::Ads& ads;
  rt::Random& random;
  rt::Console& console;
  const QuestionBank& bank;
  GameState& state;

  // Set by start-up; fixed afterwards.
  float w = 0, h = 0;
  CounterStore* myData1 = nullptr;  // "skips"
  CounterStore* myData2 = nullptr;  // "removes"
  CounterStore* myData3 = nullptr;  // "hints"
  RewardPrompt* reward_t = nullptr;
  Sounds sounds;
  std::string googleAppID;
  std::string storeBaseUrl;
  std::filesystem::path documentsDir;      // the data folder
  rt::TextMetrics* textMetrics = nullptr;  // the backend's; absent, sizes are estimated

  // The size a text will be drawn at, for layouts that depend on it.
  rt::Size measure(const rt::Text& text) const {
    return textMetrics != nullptr ? textMetrics->measure(text)
                                  : rt::EstimatedTextMetrics().measure(text);
  }

  // The app's store page: the store's base address, the details path, the package identifier.
  std::string storeLink() const { return storeBaseUrl + "/store/apps/details?id=" + googleAppID; }
  void playClick() { audio.play(sounds.click); }
};

}  // namespace kestrand
