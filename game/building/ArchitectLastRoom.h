#pragma once
// The last room: the target computer, on the top floor.
#include "game/building/Architect.h"

class ArchitectLastRoom : public Architect {
 public:
  explicit ArchitectLastRoom(Room* room);
  ~ArchitectLastRoom() override;
};
