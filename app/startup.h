// Start-up: runs once, before any screen exists, and hands over to the title screen.
#pragma once

#include <memory>
#include <string>

#include "game/counter_store.h"
#include "runtime/box_store.h"
#include "screens/game.h"

namespace kestrand {

// What start-up opens and keeps open for the life of the process.
struct Session {
  std::unique_ptr<CounterStore> skips, removes, hints;
  std::unique_ptr<RewardPrompt> reward;
  Session();
  ~Session();
};

struct AdIds {
  std::string android;  // used when the platform's name is "Android"
  std::string other;
};

void startUp(Game& game, rt::BoxStore& boxes, Session& session, const AdIds& adIds);

}  // namespace kestrand
