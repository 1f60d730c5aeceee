// Placeholder until the prompt lands.
#include "screens/reward_prompt.h"

namespace kestrand {

void RewardPrompt::pay() {
  (void)game_;
}
bool RewardPrompt::isOpen() const {
  return false;
}

}  // namespace kestrand
