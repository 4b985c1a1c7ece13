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
  void addSodaMachine(TileCell* cell, int x, int y);
  // A ClassRoomTable gets papers and maybe a red book lying on it.
  void addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y);
  // Sometimes no chair; otherwise mostly red or green, rarely blue.
  void addChair(int sideways, int depthwise, TileCell* cell, int x, int y);

  bool redLockerPlaced = false;
};
