// Start-up: runs once, before any screen exists, and hands over to the title screen.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/game_state.h"
#include "game/lifeline_stores.h"
#include "game/question_bank.h"
#include "runtime/box_store.h"
#include "runtime/catalogue.h"
#include "screens/game.h"
#include "screens/key_bindings.h"
#include "screens/reward_prompt.h"

namespace kestrand {

struct AdIds {
  std::string android;  // used when the platform's name is "Android"
  std::string other;
};

struct Settings {
  AdIds adIds;
  std::string storeBaseUrl;
  std::filesystem::path documentsDir;  // the data folder
  rt::Catalogue words = {};            // the player's language; empty for English
};

// What start-up opens and keeps for the life of the process. Its parts refer to each other, so
// it stays where it was made.
struct Session {
  Session(const Services& services, LifelineStores stores, const QuestionBank& bank,
          GameState& state, Sounds sounds, StorePage store, std::filesystem::path documentsDir,
          rt::Catalogue words);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  LifelineStores stores;
  const rt::Catalogue words;
  Game game;
  RewardPrompt prompt;
  KeyBindings keys;
};

// Opens the counters' boxes, reads or initialises the counters, loads the sounds, registers the
// screens and asks for the title screen.
std::unique_ptr<Session> startUp(const Services& services, rt::BoxStore& boxes,
                                 const QuestionBank& bank, GameState& state,
                                 const Settings& settings);

}  // namespace kestrand
