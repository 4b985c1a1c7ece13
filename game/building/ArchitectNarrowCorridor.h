#pragma once
// A narrow corridor: a room one cell wide or high.
#include "game/building/Architect.h"

class ArchitectNarrowCorridor : public Architect {
 public:
  explicit ArchitectNarrowCorridor(Room* room);
  ~ArchitectNarrowCorridor() override;
};
