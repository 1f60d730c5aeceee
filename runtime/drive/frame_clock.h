// The game clock under automation: virtual, moved only in frame steps, each step paced against
// the wall clock by the time scale (0: not paced at all).
#pragma once

#include "runtime/backend.h"
#include "runtime/engine.h"

namespace rt::drive {

class FrameClock {
 public:
  FrameClock(Engine& engine, Backend& backend, double timeScale);

  // Lets exactly `ms` of game time pass in frame steps, the last one shorter, running what falls
  // due. Real input is pumped in every step. False once the user has asked to quit.
  bool pass(double ms);
  // Delivers the input waiting in the backend's queue without letting time pass. False once the
  // user has asked to quit.
  bool deliver();
  double now() const { return now_; }

 private:
  bool stepTo(double time);
  bool pumpUntil(double wallTime);

  Engine& engine_;
  Backend& backend_;
  double timeScale_;
  double now_;
  double wallDue_;  // when the step under way should end on the wall clock
};

}  // namespace rt::drive
