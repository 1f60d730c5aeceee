// The names the game refers to things by: its screens, and the named references of the controls
// and texts that keys, automation and tests find. Stated here once; every other place reads
// them. (Each lifeline's own names are in its row of the lifeline table.)
#pragma once

#include <string>

namespace kestrand::names {

// Screens.
inline constexpr const char* kTitle = "start";
inline constexpr const char* kResults = "next";
inline constexpr const char* kReload = "sceneRestart";
inline std::string question(int number) {
  return "ques" + std::to_string(number);
}

// The title's controls.
inline constexpr const char* kStart = "start";
inline constexpr const char* kReview = "review";
inline constexpr const char* kEmail = "email";
inline constexpr const char* kText = "text";
inline constexpr const char* kMuteMark = "muteMark";

// The question screen's.
inline std::string answer(int slot) {
  return "answer" + std::to_string(slot);
}
inline constexpr const char* kShade = "shade";

// The results screen's.
inline constexpr const char* kScore = "scoreText";
inline constexpr const char* kNext = "nextButton";
inline constexpr const char* kCheer = "cheerText";
inline constexpr const char* kQuip = "quipText";

// The out-of-lifelines prompt's.
inline constexpr const char* kPrompt = "promptGroup";
inline constexpr const char* kPlay = "play";
inline constexpr const char* kCancel = "cancel";

// The final score's panels.
inline constexpr const char* kResultPanel = "result_group";
inline constexpr const char* kRewardPanel = "reward_group";
inline constexpr const char* kTitleText = "titleText";
inline constexpr const char* kScoreLine = "scoreLine";
inline constexpr const char* kGradedMessage = "gradedMessage";
inline constexpr const char* kSponsor = "sponsorText";
inline constexpr const char* kYes = "yes";
inline constexpr const char* kReviewText = "reviewText";
inline constexpr const char* kReviewButton = "reviewButton";
inline constexpr const char* kNo = "No";

}  // namespace kestrand::names
