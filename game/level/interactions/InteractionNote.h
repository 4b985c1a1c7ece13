#pragma once
// A note on a poster or on the board: its text shows once unlocked; a poster note unlocks after an image
// advertisement.
#include <string>

#include "game/level/interactions/InteractionTarget.h"

class InteractionNote : public InteractionTarget {
 public:
  void onClick() override;
  // Pushes the hidden text.
  void showHint();

  std::string text;
  bool unlocked = false;
  // "poster" or "posts" (the board).
  std::string surface;
};
