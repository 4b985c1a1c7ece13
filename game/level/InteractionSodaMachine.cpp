#include "game/level/InteractionSodaMachine.h"

#include "engine/base/Log.h"
#include "game/gui/GuiMessageManager.h"

namespace {
// The vending window comes with the item windows; until then a tap says so.
template <typename Manager>
void openSodaMachine(Manager* messages) {
  if constexpr (requires(Manager & m) { m.pushSodaGui(); })
    messages->pushSodaGui();
  else
    engine::logInfo("interaction", "the vending machine window is not available");
}
}  // namespace

void InteractionSodaMachine::onClick() {
  if (auto* messages = findMessageManager()) openSodaMachine(messages);
}
