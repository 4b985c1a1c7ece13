#include "game/level/interactions/InteractionLocker.h"

#include "game/level/LevelMessages.h"

void InteractionLocker::onClick() {
  // Never used up: no test of `enabled`.
  if (auto* messages = findMessageManager()) messages->pushLockerGui();
}
