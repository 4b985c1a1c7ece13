#include "game/level/interactions/InteractionSodaMachine.h"

#include "game/level/LevelMessages.h"

void InteractionSodaMachine::onClick() {
  // Never used up: no test of `enabled`.
  if (auto* messages = findMessageManager()) messages->pushSodaGui();
}
