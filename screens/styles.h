// The game's colours, by what they colour: stated once, drawn with by the screens and checked
// against by their tests.
#pragma once

#include "runtime/geometry.h"

namespace kestrand::styles {

// The dark panels and cards (results, final score, the prompt, reloading) and their texts.
inline constexpr rt::Color kPanel{0, 0, 0, 1};
inline constexpr float kPanelRadius = 25;  // the full-screen panels' corners
inline constexpr float kCardRadius = 35;   // the smaller cards' corners
inline constexpr rt::Color kOnPanel{1, 1, 1, 1};

// The question screen.
inline constexpr rt::Color kQuestionText{0, 0, 0, 1};
inline constexpr rt::Color kAnswerLabel{1, 0, 0, 1};
inline constexpr rt::Color kAnswerRight{0, 1, 0, 1};  // the plate's tint while held
inline constexpr rt::Color kAnswerWrong{1, 0, 0, 1};
inline constexpr rt::Color kShade{0, 0, 0, 1};  // the wrong-answer overlay
inline constexpr rt::Color kLostText{1, 0, 0, 1};
inline constexpr rt::Color kHintText{0, 0, 0, 1};
inline constexpr rt::Color kHintBackdrop{1, 1, 1, 0.8f};  // readable over any part of the portrait
inline constexpr rt::Color kLifelineCount{1, 1, 1, 1};    // bright over the overlay and the floor

// The labels of buttons that go on (yes, Play) and that stop (No, no, Cancel).
inline constexpr rt::Color kGoLabel{0.2f, 0.5f, 0, 1};
inline constexpr rt::Color kStopLabel{1, 0, 0, 1};

}  // namespace kestrand::styles
