#include "game/level/InteractionLocker.h"

#include "engine/base/Log.h"
#include "game/gui/GuiMessageManager.h"

namespace {
// The locker window comes with the item windows; until then a tap says so.
template <typename Manager>
void openLocker(Manager* messages) {
  if constexpr (requires(Manager & m) { m.pushLockerGui(); })
    messages->pushLockerGui();
  else
    engine::logInfo("interaction", "the locker window is not available");
}
}  // namespace

void InteractionLocker::onClick() {
  if (auto* messages = findMessageManager()) openLocker(messages);
}
