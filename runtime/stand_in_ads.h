// Advertising where there is no ad network: each call is logged on stderr and nothing is shown.
#pragma once

#include "runtime/ads.h"

namespace rt {

class StandInAds final : public Ads {
 public:
  // Logs "kestrand: ads init <provider> <app id>".
  void initialise(std::string_view provider, std::string_view appId) override;
  // Logs "kestrand: ads show", also before initialise().
  void show() override;
};

}  // namespace rt
