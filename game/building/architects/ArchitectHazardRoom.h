#pragma once
// A hazard room: wires and roadblocks, and a lockdown while its zombies live.
// Generation's half (furnishing, arming) is defined in ArchitectHazardRoom.cpp;
// the lockdown itself runs in the live level and is defined with it, in
// game/run/ArchitectHazardRoomRuntime.cpp.
#include <memory>
#include <vector>

#include "game/building/architects/Architect.h"

class HazardObject;
class Level;

class ArchitectHazardRoom : public Architect {
 public:
  explicit ArchitectHazardRoom(Room* room);
  ~ArchitectHazardRoom() override;

  // Wires on the floor, roadblocks in the cells without doors, the lockdown.
  void generateProtoTypes() override;
  // Arms the room.
  void setupLockdown();

  // Run time (the level's).
  // Watches the room's lockdown events in the run's level; the run calls it
  // when the room first loads, and again does nothing.
  void watchLockdown(Level& level);
  // She stepped in from a door tile: with zombies inside, the doors seal.
  void onLockdownTrigger();
  void onCleared();
  void onLockdownUpdate(float dt);

  // The level the lockdown plays in, from watchLockdown on.
  Level* lockdownLevel = nullptr;
  std::shared_ptr<void> lockdownTriggerToken;
  std::shared_ptr<void> lockdownUpdateToken;
  std::shared_ptr<void> clearedToken;
  // 0 idle, 1 locked, 2 unlocking.
  int lockdownState = 0;
  float unlockTimer = 0.0f;
  // The goo on the door tiles while the room is sealed (the level owns it).
  std::vector<HazardObject*> lockdownHazards;
};
