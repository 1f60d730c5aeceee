#include "game/counter_store.h"

#include <utility>

namespace kestrand {

CounterStore::CounterStore(rt::BoxStore& store, std::string name)
    : name_(std::move(name)), box_(store.open(name_)) {}

std::optional<int> CounterStore::read() const {
  // The box only ever holds values from 0 to 2^31-1, so they fit an int.
  const std::optional<std::int64_t> value = box_.get();
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

void CounterStore::write(int value) {
  box_.set(value);
  box_.save();  // a failed save is reported by the box; the game goes on
}

}  // namespace kestrand
