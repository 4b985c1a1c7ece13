#pragma once
// The red locker: opens the locker window.
#include "game/level/interactions/InteractionTarget.h"

class InteractionLocker : public InteractionTarget {
 public:
  void onClick() override;
};
