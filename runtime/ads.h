// The video advertising service. Nothing in the game waits for it.
#pragma once

#include <string_view>

namespace rt {

class Ads {
 public:
  virtual ~Ads() = default;
  virtual void initialise(std::string_view provider, std::string_view appId) = 0;
  virtual void show() = 0;
};

}  // namespace rt
