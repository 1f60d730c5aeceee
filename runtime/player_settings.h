// What the player chooses beyond the counters (full screen, sound off), kept in a box of its
// own, "settings", beside the counters' boxes and written the same crash-safe way.
#pragma once

#include "runtime/box_store.h"

namespace rt {

struct PlayerSettings {
  bool fullscreen = false;
  bool muted = false;
  bool operator==(const PlayerSettings&) const = default;
};

class SettingsBox {
 public:
  // Reads the box: anything absent or not a 0 or 1 is the default (a bad file says so once).
  explicit SettingsBox(BoxStore& store);
  SettingsBox(const SettingsBox&) = delete;
  SettingsBox& operator=(const SettingsBox&) = delete;

  const PlayerSettings& kept() const { return kept_; }
  // Saved when it differs from what is kept; a failed save is said and the game goes on.
  void keep(const PlayerSettings& settings);

 private:
  Box& box_;
  PlayerSettings kept_;
};

}  // namespace rt
