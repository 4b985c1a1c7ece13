#pragma once
// The target computer of the run: the story, the floppy disk (counted once per run) and the question whether
// to leave.
#include "game/level/interactions/InteractionTarget.h"

class InteractionFinalDesktop : public InteractionTarget {
 public:
  void onClick() override;

  bool visited = false;
};
