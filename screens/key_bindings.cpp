#include "screens/key_bindings.h"

#include <array>
#include <functional>
#include <string>

#include "screens/lifeline_table.h"
#include "screens/mute_mark.h"
#include "screens/names.h"

namespace kestrand {
namespace {

// The button that moves the game on, topmost layer first: the out-of-lifelines prompt, the
// final score's panels, the results, the title.
constexpr std::array<std::string_view, 5> kMainButtons = {names::kPlay, names::kYes, names::kNo,
                                                          names::kNext, names::kStart};
// A control on show holding the named reference `name`, pressable or not.
rt::Node* findShown(const rt::Group& group, std::string_view name) {
  for (const auto& child : group.children()) {
    if (!child->visible || child->alpha <= 0) continue;
    if (child->name == name) return child.get();
    if (child->kind() == rt::Node::Kind::Group) {
      if (rt::Node* found = findShown(static_cast<const rt::Group&>(*child), name)) return found;
    }
  }
  return nullptr;
}

}  // namespace

KeyBindings::KeyBindings(Game& game) : game_(game), focus_(game.engine) {
  game_.engine.setKeyHandler([this](const rt::KeyPress& press) { onKey(press); });
}

KeyBindings::~KeyBindings() {
  game_.engine.setKeyHandler({});
}

void KeyBindings::onKey(const rt::KeyPress& press) {
  using rt::Key;
  if (press.key == Key::Character && !press.ctrl && !press.alt) {
    const char c = press.character;
    if (c >= '1' && c <= '4') {
      pressNamed(names::answer(c - '0'));
    } else if (c == 'm') {
      toggleMute();
    }
    for (const LifelineRow& row : lifelineTable()) {
      if (c == row.key) pressNamed(row.name);
    }
    return;
  }
  switch (press.key) {
    case Key::Enter:
    case Key::Space:
      if (!focus_.pressFocused()) pressMainButton();
      break;
    case Key::Tab:
      focus_.step(press.shift ? -1 : 1);
      break;
    case Key::Left:
      focus_.move(-1, 0);
      break;
    case Key::Right:
      focus_.move(1, 0);
      break;
    case Key::Up:
      focus_.move(0, -1);
      break;
    case Key::Down:
      focus_.move(0, 1);
      break;
    case Key::Escape:
    case Key::Back:
      // NOTE: only the prompt closes; elsewhere but the title screen Escape does nothing, so a
      // stray press never throws a game away.
      if (!pressNamed(names::kCancel) && game_.engine.screens().currentName() == names::kTitle) {
        game_.engine.requestQuit();
      }
      break;
    default:
      break;
  }
}

bool KeyBindings::pressNamed(std::string_view name) {
  rt::Node* control = focus_.find(name);
  return control != nullptr && focus_.press(*control);
}

bool KeyBindings::pressMainButton() {
  for (std::string_view name : kMainButtons) {
    if (pressNamed(name)) return true;
  }
  // NOTE: a main button still sliding in (Next) ends its slide at once and is pressed, so a
  // key pressed early is never lost.
  for (std::string_view name : kMainButtons) {
    rt::Node* sliding = findShown(game_.engine.root(), name);
    if (sliding == nullptr) continue;
    bool ended = false;
    game_.engine.run([&] {
      ended = game_.engine.scheduler().finish(*sliding, [](const auto& action) { action(); });
    });
    if (ended) return pressNamed(name);
  }
  return false;
}

void KeyBindings::toggleMute() {
  game_.audio.setMuted(!game_.audio.muted());
  rt::ScreenManager& screens = game_.engine.screens();
  if (screens.currentName() == names::kTitle && screens.current() != nullptr) {
    showMuteMark(game_, screens.current()->view());
    game_.engine.markDirty();
  }
}

}  // namespace kestrand
