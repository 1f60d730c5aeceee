// What happens to the game's window (or, on a phone, to the app): the reasons it stands still.
#pragma once

#include <optional>
#include <string_view>

namespace rt {

enum class WindowChange { Minimise, Restore, Hide, Show, Background, Foreground };

// "minimise", "restore", "hide", "show", "background", "foreground".
std::optional<WindowChange> windowChangeFromName(std::string_view name);

// The game stands still while its window is minimised or hidden, or the app is in the
// background, and goes on once none of these holds.
class PauseReasons {
 public:
  enum class Turn { None, Pause, Resume };
  Turn apply(WindowChange change);
  bool any() const { return reasons_ != 0; }

 private:
  unsigned reasons_ = 0;
};

}  // namespace rt
