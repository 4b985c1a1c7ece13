#pragma once
// A corridor: a room less than three cells wide or high.
#include "game/building/Architect.h"

class ArchitectCorridor : public Architect {
 public:
  explicit ArchitectCorridor(Room* room);
  ~ArchitectCorridor() override;
};
