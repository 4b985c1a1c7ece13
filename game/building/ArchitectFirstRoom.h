#pragma once
// The first room: where the player starts, on the ground floor.
#include "game/building/Architect.h"

class ArchitectFirstRoom : public Architect {
 public:
  explicit ArchitectFirstRoom(Room* room);
  ~ArchitectFirstRoom() override;
};
