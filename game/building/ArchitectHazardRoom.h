#pragma once
// A hazard room: wires and roadblocks, and a lockdown while its zombies live.
#include "game/building/Architect.h"

class ArchitectHazardRoom : public Architect {
 public:
  explicit ArchitectHazardRoom(Room* room);
  ~ArchitectHazardRoom() override;
};
