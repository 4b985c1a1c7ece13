#pragma once
// The television on its table: turned on by a video advertisement, it shows a hidden message.
#include <string>

#include "game/level/interactions/InteractionTarget.h"

class InteractionTv : public InteractionTarget {
 public:
  void onClick() override;
  // Pushes the hidden broadcast, then the set goes dark again.
  void showHint();

  std::string text;
  bool unlocked = false;
};
