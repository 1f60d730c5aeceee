#include "runtime/stand_in_ads.h"

#include <string>

#include "runtime/diag.h"

namespace rt {

void StandInAds::initialise(std::string_view provider, std::string_view appId) {
  diag("ads init " + std::string(provider) + " " + std::string(appId));
}

void StandInAds::show() {
  diag("ads show");
}

}  // namespace rt
