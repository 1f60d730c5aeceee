// Named screens, changed at one point of the loop.
//
// goTo() and remove() only record the request; the engine carries it out once the outermost
// handler or timer action has returned. A change then runs: load and create the new screen if
// needed; fade the old one to black over half the duration and exit it; will-enter the new one,
// make it current, fade in over the other half and enter it. Touches are ignored until then.
// A screen being left counts as fading out even with no fade, so removing it waits for its exit.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/screen.h"

namespace rt {

class Scheduler;

struct Transition {
  double fadeMs = 0;
};

class ScreenManager {
 public:
  using Factory = std::function<std::unique_ptr<Screen>()>;
  // Why the screen cannot be entered at this moment, or empty when it can. The game's own
  // changes never need it; a driver from outside (automation) asks before a change.
  using Availability = std::function<std::string()>;

  // What a screen's first frames will show, built off-stage (Screen::preview).
  using Preview = std::function<ComingScreen()>;

  ScreenManager(Group& screenLayer, RoundRect& fadeCurtain, Scheduler& scheduler);
  ~ScreenManager();

  void add(std::string name, Factory factory, Availability availability = {});
  bool has(const std::string& name) const { return factories_.count(name) != 0; }
  // Empty when `name` is registered and can be entered now.
  std::string unavailable(const std::string& name) const;

  void goTo(const std::string& name, Transition transition = {});
  void remove(const std::string& name);

  bool isLoaded(const std::string& name) const { return loaded_.count(name) != 0; }
  const std::string& currentName() const { return currentName_; }
  Screen* current() const;
  Screen* find(const std::string& name) const;
  // True from the moment a change is carried out until its new screen has been entered.
  bool changing() const { return phase_ != Phase::Idle; }
  bool pending() const { return request_.has_value() || !removals_.empty(); }
  // Bumped each time another screen becomes current; touches begun before it end silently.
  unsigned generation() const { return generation_; }

  // `name` most likely comes next: a backend may build its preview, from a screen its factory
  // makes off-stage, once the picture stands still (building one measures texts, which no
  // frame should wait on) and make ready what it shows. Empty or unknown: none.
  void likelyNext(const std::string& name);
  // The preview asked for last, the same object until the next likelyNext (null: none).
  const std::shared_ptr<const Preview>& comingPreview() const { return coming_; }

  // Fades keep their length but show no black: each screen simply takes the other's place.
  void setReducedMotion(bool reduced) { reducedMotion_ = reduced; }

  // Carries out what was requested; the engine calls it at depth zero.
  void flush();
  // Frees screens removed since the last call (their handlers have all returned by then).
  void releaseRemoved() { graveyard_.clear(); }

 private:
  enum class Phase { Idle, FadingOut, FadingIn };
  struct Request {
    std::string name;
    Transition transition;
  };
  void start(const Request& request);
  void finishFadeOut();
  void finishFadeIn();
  void discard(const std::string& name);
  bool involved(const std::string& name) const;
  void fade(float from, float to, double ms, void (ScreenManager::*then)());

  Group& layer_;
  RoundRect& curtain_;
  Scheduler& scheduler_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, Availability> availability_;
  std::shared_ptr<const Preview> coming_;
  std::map<std::string, std::unique_ptr<Screen>> loaded_;
  std::vector<std::unique_ptr<Screen>> graveyard_;
  std::optional<Request> request_;
  std::vector<std::string> removals_;
  std::string currentName_;
  std::string leavingName_, incomingName_;
  double fadeMs_ = 0;
  bool reducedMotion_ = false;
  Phase phase_ = Phase::Idle;
  unsigned generation_ = 0;
};

}  // namespace rt
