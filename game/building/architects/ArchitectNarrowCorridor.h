#pragma once
// A narrow corridor: a room one cell wide or high.
#include "game/building/architects/Architect.h"

class ArchitectNarrowCorridor : public Architect {
 public:
  explicit ArchitectNarrowCorridor(Room* room);
  ~ArchitectNarrowCorridor() override;

  // A soda machine sometimes, furniture along the back wall, wall
  // decorations and loose things; no lockers, no rows of trees.
  void generateProtoTypes() override;

};
