/*
 * Reads two switches from their box once, then serves them from kept_, which keep() compares with
 * to avoid needless writes.
 */
#include "runtime/player_settings.h"

#include <string>
#include <vector>

#include "runtime/diag.h"
#include "runtime/printable.h"

namespace rt {
namespace {

constexpr const char* kBox = "settings";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kMute = "mute";

// A switch stored as 0 or 1; anything else is the default, said once.
bool readSwitch(const Box& box, const char* field, const std::string& where) {
  const auto value = box.get(field);
  // An absent field passes the test and reads as off without a message.
  if (!value || *value == 0 || *value == 1) return value.value_or(0) == 1;
  diag(where + " key " + quotedText(field) + " holds " + std::to_string(*value) +
       ", not 0 or 1; read as off");
  return false;
}

}  // namespace

SettingsBox::SettingsBox(BoxStore& store)
    : box_(store.openRecord(kBox, std::vector<std::string>{kFullscreen, kMute})) {
  const std::string where = "box file " + printable((store.dir() / "settings.json").string());
  kept_.fullscreen = readSwitch(box_, kFullscreen, where);
  kept_.muted = readSwitch(box_, kMute, where);
}

void SettingsBox::keep(const PlayerSettings& settings) {
  // Equal settings are still written while the box does not report a found value, so even the
  // defaults can reach the box.
  if (settings == kept_ && box_.found() == Box::Found::Value) return;
  box_.set(kFullscreen, settings.fullscreen ? 1 : 0);
  box_.set(kMute, settings.muted ? 1 : 0);
  // Updated before the save, so kept() gives the player's choice for this session even when
  // writing fails.
  kept_ = settings;
  box_.save();
}

}  // namespace rt
