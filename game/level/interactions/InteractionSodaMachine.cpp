#include "game/level/interactions/InteractionSodaMachine.h"

#include "game/gui/GuiMessageManager.h"

void InteractionSodaMachine::onClick() {
  // Never used up: no test of `enabled`.
  if (auto* messages = findMessageManager()) messages->pushSodaGui();
}
