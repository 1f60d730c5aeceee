// The lifeline counters that outlast a game, each in its own box, by the lifeline's name.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/counter_store.h"
#include "runtime/box_store.h"

namespace kestrand {

class LifelineStores {
 public:
  struct Kept {
    std::string lifeline;  // the lifeline's name
    std::string box;       // its box's, which is also its key
  };
  // Opens each box, in the order given.
  LifelineStores(rt::BoxStore& boxes, const std::vector<Kept>& kept) {
    for (const Kept& k : kept) stores_.emplace_back(k.lifeline, CounterStore(boxes, k.box));
  }

  // The store of the lifeline `name`, which must be one of those opened.
  CounterStore& of(std::string_view name) {
    for (auto& [lifeline, store] : stores_) {
      if (lifeline == name) return store;
    }
    throw std::out_of_range("no lifeline store " + std::string(name));
  }

 private:
  std::deque<std::pair<std::string, CounterStore>> stores_;
};

}  // namespace kestrand
