#pragma once
// A corridor: a room less than three cells wide or high.
#include "game/building/architects/Architect.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"

class ArchitectCorridor : public Architect {
 public:
  explicit ArchitectCorridor(Room* room);
  ~ArchitectCorridor() override;

  // Either rows of lockers, or a soda machine, potted trees and furniture
  // along the back wall; then wall decorations and loose things.
  void generateProtoTypes() override;

  // A locker; on higher floors the first one may be the red locker.
  void addLocker(BlockingObjectPrototype::Type type, TileCell* cell, int x, int y);

  bool redLockerPlaced = false;
};
