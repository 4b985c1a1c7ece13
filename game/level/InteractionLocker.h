#pragma once
// The red locker: opens the locker window.
#include "game/level/InteractionTarget.h"

class InteractionLocker : public InteractionTarget {
 public:
  void onClick() override;
};
