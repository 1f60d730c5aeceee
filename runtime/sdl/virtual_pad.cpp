#include "runtime/sdl/virtual_pad.h"

#include <string>

#include "runtime/diag.h"

namespace rt::sdl {
namespace {

// Automation reads it from stderr: one line for each rumble that starts.
int SDLCALL onRumble(void*, Uint16 low, Uint16 high) {
  if (low != 0 || high != 0) {
    note("drive: pad rumbles (" + std::to_string(low) + ", " + std::to_string(high) + ")");
  }
  return 0;
}

}  // namespace

VirtualPad::~VirtualPad() {
  detach();
}

std::string VirtualPad::attach(bool mapped) {
  if (joystick_ != nullptr) return "a pad is already attached";
  // NOTE: SDL drops a pad's input while no window of the program has the keyboard focus, and
  // automation's window (offscreen, or unseen under a test's display) often has none.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  // A game controller SDL maps by itself, or a plain joystick only a mapping makes one of.
  desc.type = mapped ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // Every button and axis in SDL's own order, so button i of the joystick is controller button i.
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = mapped ? "Virtual pad" : "Virtual joystick";
  desc.Rumble = onRumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return std::string("cannot attach a virtual pad: ") + SDL_GetError();
  joystick_ = SDL_JoystickOpen(index);
  if (joystick_ == nullptr) {
    SDL_JoystickDetachVirtual(index);
    return std::string("cannot open the virtual pad: ") + SDL_GetError();
  }
  // What a mapping (SDL_GAMECONTROLLERCONFIG) names it by, its name's check sum left out as
  // mappings leave it.
  SDL_JoystickGUID guid = SDL_JoystickGetGUID(joystick_);
  guid.data[2] = guid.data[3] = 0;
  char text[33];
  SDL_JoystickGetGUIDString(guid, text, sizeof text);
  note(std::string("drive: pad attached, GUID ") + text);
  return {};
}

void VirtualPad::detach() {
  if (joystick_ == nullptr) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
  }
}

std::string VirtualPad::act(std::string_view action) {
  if (action == "attach") return attach(true);
  if (action == "attach joystick") return attach(false);
  if (action == "detach") {
    if (joystick_ == nullptr) return "no pad is attached";
    detach();
    return {};
  }
  if (joystick_ == nullptr) return "no pad is attached (pad attach)";
  // NOTE: a virtual pad's state reaches SDL only at an update, so a press and its release each
  // need one, or the press is never seen.
  if (action.starts_with("stick ")) {
    const std::string_view way = action.substr(6);
    const bool across = way == "left" || way == "right";
    if (!across && way != "up" && way != "down")
      return "no stick direction \"" + std::string(way) + "\"";
    const Sint16 value = way == "left" || way == "up" ? -32768 : 32767;
    const int axis = across ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualAxis(joystick_, axis, 0);
    SDL_JoystickUpdate();
    return {};
  }
  const SDL_GameControllerButton button =
      SDL_GameControllerGetButtonFromString(std::string(action).c_str());
  if (button == SDL_CONTROLLER_BUTTON_INVALID) {
    return "no pad button \"" + std::string(action) + "\"";
  }
  SDL_JoystickSetVirtualButton(joystick_, button, SDL_PRESSED);
  SDL_JoystickUpdate();
  SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
  SDL_JoystickUpdate();
  return {};
}

}  // namespace rt::sdl
