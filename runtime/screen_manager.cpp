/*
 * Runs screen changes as a small state machine: flush() drains the queued removals and the pending
 * request, start() loads the target and begins the fade, and the finish steps run as continuations
 * of fade(), at once or from a scheduler tween. The current, leaving and incoming screens are held
 * as names and looked up in loaded_ at each step, so a discarded one is simply not found.
 * Discarded screens stay allocated in graveyard_ until releaseRemoved().
 */
#include "runtime/screen_manager.h"

#include <algorithm>

#include "runtime/diag.h"
#include "runtime/scheduler.h"

namespace rt {

ScreenManager::ScreenManager(Group& screenLayer, RoundRect& fadeCurtain, Scheduler& scheduler)
    : layer_(screenLayer), curtain_(fadeCurtain), scheduler_(scheduler) {}

ScreenManager::~ScreenManager() = default;

void ScreenManager::add(std::string name, Factory factory, Availability availability) {
  if (availability) {
    availability_[name] = std::move(availability);
  } else {
    // Registering a name again without a check drops the earlier check.
    availability_.erase(name);
  }
  factories_[std::move(name)] = std::move(factory);
}

void ScreenManager::likelyNext(const std::string& name) {
  const auto it = factories_.find(name);
  if (it == factories_.end()) {
    coming_ = nullptr;
    return;
  }
  // The factory is copied into the closure, so a later add() under this name does not change a
  // preview already made.
  coming_ = std::make_shared<const Preview>([factory = it->second] {
    const std::unique_ptr<Screen> offStage = factory();
    return offStage ? offStage->preview() : ComingScreen{};
  });
}

std::string ScreenManager::unavailable(const std::string& name) const {
  if (!has(name)) return "there is no such screen";
  const auto it = availability_.find(name);
  return it == availability_.end() ? std::string() : it->second();
}

void ScreenManager::goTo(const std::string& name, Transition transition) {
  // One slot, not a queue: of two calls before a flush, the last wins.
  request_ = Request{name, transition};
}

void ScreenManager::remove(const std::string& name) {
  removals_.push_back(name);
}

Screen* ScreenManager::current() const {
  return find(currentName_);
}

Screen* ScreenManager::find(const std::string& name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.get();
}

bool ScreenManager::involved(const std::string& name) const {
  return phase_ != Phase::Idle && (name == leavingName_ || name == incomingName_);
}

void ScreenManager::flush() {
  // Hooks run below may ask for more, so passes repeat until one does nothing.
  for (;;) {
    bool acted = false;
    // The screen on show, once another is asked for, counts as fading out: removing it waits
    // for its exit. Every other removal happens first, so a screen removed and then asked for
    // is loaded anew.
    std::vector<std::string> waiting;
    while (!removals_.empty()) {
      std::string name = removals_.front();
      // Taken off before discard(), whose hooks may append to removals_.
      removals_.erase(removals_.begin());
      if (involved(name) || (request_ && name == currentName_)) {
        waiting.push_back(std::move(name));
      } else {
        discard(name);
        acted = true;
      }
    }
    removals_ = std::move(waiting);
    if (request_ && phase_ == Phase::Idle) {
      Request request = std::move(*request_);
      // Emptied before start(), so a goTo() made inside create() is kept for a later pass.
      request_.reset();
      start(request);
      acted = true;
    }
    if (!acted) return;
  }
}

void ScreenManager::start(const Request& request) {
  auto factory = factories_.find(request.name);
  if (factory == factories_.end()) {
    diag("no screen named \"" + request.name + "\"");
    return;
  }
  if (!isLoaded(request.name)) {
    Group& view = layer_.addGroup();
    view.visible = false;
    std::unique_ptr<Screen> screen = factory->second();
    screen->view_ = Ref<Group>(view);
    Screen& loaded = *screen;
    // Stored with its view set before create() runs, so create() can use view() and find() already
    // returns the screen.
    loaded_[request.name] = std::move(screen);
    loaded.create();
  }
  leavingName_ = currentName_;
  incomingName_ = request.name;
  fadeMs_ = request.transition.fadeMs;
  phase_ = Phase::FadingOut;
  // With fadeMs 600 a change takes 300 ms each way; with no screen to leave, only the 300 ms
  // fade-in runs.
  if (leavingName_.empty()) {
    finishFadeOut();
  } else {
    fade(0, 1, fadeMs_ / 2, &ScreenManager::finishFadeOut);
  }
}

void ScreenManager::finishFadeOut() {
  if (Screen* old = find(leavingName_)) {
    old->exit();
    if (old->view_) old->view().visible = false;
  }
  leavingName_.clear();  // it has exited: removing it can happen now
  currentName_.clear();
  Screen* incoming = find(incomingName_);
  if (incoming == nullptr) {  // removed while the old one faded out
    curtain_.alpha = 0;
    phase_ = Phase::Idle;
    return;
  }
  incoming->willEnter();
  currentName_ = incomingName_;
  ++generation_;
  incoming->view().visible = true;
  phase_ = Phase::FadingIn;
  // Starts from the curtain's present alpha, 1 after a fade to black and 0 after one with reduced
  // motion, so the picture does not jump.
  fade(curtain_.alpha, 0, fadeMs_ / 2, &ScreenManager::finishFadeIn);
}

void ScreenManager::finishFadeIn() {
  // Copied because the names are cleared first: enter() then runs with changing() already false.
  const std::string entered = incomingName_;
  phase_ = Phase::Idle;
  leavingName_.clear();
  incomingName_.clear();
  if (Screen* screen = find(entered)) screen->enter();
}

void ScreenManager::fade(float from, float to, double ms, void (ScreenManager::*then)()) {
  if (ms <= 0) {
    curtain_.alpha = reducedMotion_ ? 0 : to;
    (this->*then)();
    return;
  }
  if (reducedMotion_) from = to = 0;
  curtain_.alpha = from;
  Ref<RoundRect> curtain(curtain_);
  scheduler_.tween(
      curtain, ms,
      [curtain, from, to](double t) {
        if (curtain) curtain->alpha = static_cast<float>(from + (to - from) * t);
      },
      [this, then] { (this->*then)(); });
}

void ScreenManager::discard(const std::string& name) {
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  std::unique_ptr<Screen> screen = std::move(it->second);
  // Out of loaded_ before the hooks run, so find() no longer returns it and a repeated removal of
  // the name finds nothing.
  loaded_.erase(it);
  if (name == currentName_) {
    screen->exit();
    currentName_.clear();
    ++generation_;
  }
  screen->removed();
  if (screen->view_) screen->view().discard();
  graveyard_.push_back(std::move(screen));
}

}  // namespace rt
