// The game's own console lines: standard output, one line each, flushed at once.
#pragma once

#include <iostream>
#include <string_view>

namespace rt {

class Console {
 public:
  virtual ~Console() = default;
  virtual void line(std::string_view text) = 0;
};

class StdoutConsole final : public Console {
 public:
  void line(std::string_view text) override { std::cout << text << std::endl; }
};

}  // namespace rt
