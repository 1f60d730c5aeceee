#include "app/startup.h"

#include <optional>
#include <string>

#include "screens/register_screens.h"
#include "screens/reward_prompt.h"

namespace kestrand {

namespace {

constexpr int kInitialCounter = 5;

std::string shown(std::optional<int> value) {
  return value ? std::to_string(*value) : std::string("nil");
}

}  // namespace

Session::Session() = default;
Session::~Session() = default;

void startUp(Game& game, rt::BoxStore& boxes, Session& session, const AdIds& adIds) {
  game.native.hideStatusBar();

  game.w = game.engine.width();
  game.h = game.engine.height();

  registerScreens(game);
  session.reward = std::make_unique<RewardPrompt>(game);
  game.reward_t = session.reward.get();

  // Texture sampling (nearest when magnified, linear when minified) is chosen by the backend for
  // every draw, so there is nothing to set here.

  session.skips = std::make_unique<CounterStore>(boxes, "skips");
  session.removes = std::make_unique<CounterStore>(boxes, "removes");
  session.hints = std::make_unique<CounterStore>(boxes, "hints");
  game.myData1 = session.skips.get();
  game.myData2 = session.removes.get();
  game.myData3 = session.hints.get();

  game.googleAppID = "com.fernwick.games.kestrand";

  const std::optional<int> skipCount = game.myData1->read();
  game.state.Skips = skipCount.value_or(0);
  game.console.line(shown(skipCount));
  const std::optional<int> removeCount = game.myData2->read();
  game.state.Removes = removeCount.value_or(0);
  game.console.line(shown(removeCount));
  const std::optional<int> hintCount = game.myData3->read();
  game.state.Hints = hintCount.value_or(0);
  game.console.line(shown(hintCount));

  if (!skipCount) {
    game.myData1->write(kInitialCounter);
    game.state.Skips = kInitialCounter;
    game.console.line(std::to_string(game.state.Skips));
  }
  if (!removeCount) {
    game.myData2->write(kInitialCounter);
    game.state.Removes = kInitialCounter;
    game.console.line(std::to_string(game.state.Removes));
  }
  if (!hintCount) {
    game.myData3->write(kInitialCounter);
    game.state.Hints = kInitialCounter;
    game.console.line(std::to_string(game.state.Hints));
  }

  game.sounds.click = game.audio.load("click.mp3");
  game.sounds.cheers = game.audio.load("cheers.mp3");

  game.ads.initialise("vungle",
                      game.native.platformName() == "Android" ? adIds.android : adIds.other);

  game.engine.run([&] { game.engine.screens().goTo("start"); });
}

}  // namespace kestrand
