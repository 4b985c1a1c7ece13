#pragma once
// A hazard room: wires and roadblocks, and a lockdown while its zombies live.
#include <memory>
#include <vector>

#include "game/building/Architect.h"

class HazardObject;

class ArchitectHazardRoom : public Architect {
 public:
  explicit ArchitectHazardRoom(Room* room);
  ~ArchitectHazardRoom() override;

  // Wires on the floor, roadblocks in the cells without doors, the lockdown.
  void generateProtoTypes() override;
  // Arms the room and watches its events.
  void setupLockdown();

  // She stepped in from a door tile: with zombies inside, the doors seal.
  void onLockdownTrigger();
  void onCleared();
  void onLockdownUpdate(float dt);

  std::shared_ptr<void> lockdownTriggerToken;
  std::shared_ptr<void> lockdownUpdateToken;
  std::shared_ptr<void> clearedToken;
  // 0 idle, 1 locked, 2 unlocking.
  int lockdownState = 0;
  float unlockTimer = 0.0f;
  // The goo on the door tiles while the room is sealed (the level owns it).
  std::vector<HazardObject*> lockdownHazards;
};
