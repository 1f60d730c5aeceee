#include "screens/mute_mark.h"

#include <string_view>

#include "screens/names.h"

namespace kestrand {

void showMuteMark(Game& game, rt::Group& titleView) {
  rt::Node* mark = nullptr;
  for (const auto& child : titleView.children()) {
    if (!child->discarded() && child->name == names::kMuteMark) mark = child.get();
  }
  if (!game.audio.muted()) {
    if (mark != nullptr) mark->discard();
    return;
  }
  if (mark != nullptr) return;
  // Above the share buttons on the right, clear of the title's lettering.
  titleView.addImage("muted.png", game.w - 70, game.h / 2 + 20, 56, 56).name = names::kMuteMark;
}

}  // namespace kestrand
