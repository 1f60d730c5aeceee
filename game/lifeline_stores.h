// The three lifeline counters that outlast a game, each in its own box of the same name.
#pragma once

#include "game/counter_store.h"
#include "runtime/box_store.h"

namespace kestrand {

struct LifelineStores {
  // Opens "skips", "removes" and "hints", in that order.
  explicit LifelineStores(rt::BoxStore& boxes)
      : skips(boxes, "skips"), removes(boxes, "removes"), hints(boxes, "hints") {}

  CounterStore skips;
  CounterStore removes;
  CounterStore hints;
};

}  // namespace kestrand
