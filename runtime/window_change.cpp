/*
 * Translates window events into pauses and resumes. Each reason to pause has its own bit, so
 * overlapping reasons do not cancel each other, and apply reports a turn only when the first
 * reason arrives or the last one goes.
 */
#include "runtime/window_change.h"

#include <array>
#include <utility>

namespace rt {
namespace {

// Distinct powers of two, so that each can be set and cleared alone.
constexpr unsigned kMinimised = 1, kHidden = 2, kBackground = 4;

}  // namespace

std::optional<WindowChange> windowChangeFromName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, WindowChange>, 6> kNames{{
      {"minimise", WindowChange::Minimise},
      {"restore", WindowChange::Restore},
      {"hide", WindowChange::Hide},
      {"show", WindowChange::Show},
      {"background", WindowChange::Background},
      {"foreground", WindowChange::Foreground},
  }};
  // The match is exact, case included; other words give nullopt.
  for (const auto& [word, change] : kNames) {
    if (word == name) return change;
  }
  return std::nullopt;
}

PauseReasons::Turn PauseReasons::apply(WindowChange change) {
  const bool before = any();
  switch (change) {
    case WindowChange::Minimise:
      reasons_ |= kMinimised;
      break;
    case WindowChange::Restore:
      // A restored window is also shown again, whatever order its events come in.
      reasons_ &= ~(kMinimised | kHidden);
      break;
    case WindowChange::Hide:
      reasons_ |= kHidden;
      break;
    case WindowChange::Show:
      reasons_ &= ~kHidden;
      break;
    case WindowChange::Background:
      reasons_ |= kBackground;
      break;
    case WindowChange::Foreground:
      reasons_ &= ~kBackground;
      break;
  }
  // Minimise then Background gives Pause, None; Restore then leaves kBackground set, so None
  // again, and Foreground gives Resume.
  if (before == any()) return Turn::None;
  return any() ? Turn::Pause : Turn::Resume;
}

}  // namespace rt
