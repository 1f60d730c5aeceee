// One lifeline counter kept in its own box, under a key of the box's own name.
#pragma once

#include <optional>
#include <string>

#include "runtime/box_store.h"

namespace kestrand {

class CounterStore {
 public:
  CounterStore(rt::BoxStore& store, std::string name);  // opens the box `name`
  const std::string& name() const { return name_; }
  std::optional<int> read() const;
  // The box was there but could not be read (not missing, not damaged): it keeps what it holds
  // and every write of this run stays in memory.
  bool unreadable() const { return box_.found() == rt::Box::Found::Unreadable; }
  // Sets the key, then saves the box at once: there is never an unsaved write.
  void write(int value);

 private:
  std::string name_;
  rt::Box& box_;
};

}  // namespace kestrand
