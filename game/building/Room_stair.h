#pragma once
// The one-cell room just outside the footprint that holds a floor's stairs.
#include "game/building/Room.h"

class BlockingObjectPrototype;

class Room_stair : public Room {
 public:
  // dirY is the step from the stair cell into the building: +1 for a stair
  // under the footprint, -1 for one above it. dirX is always 0.
  struct Direction {
    int dirX = 0;
    int dirY = 0;
    bool operator==(const Direction&) const = default;
  };

  explicit Room_stair(Direction direction);
  ~Room_stair() override;

  void init() override;

  Direction direction;
  // Set when the route cut the stair link above (up) or below (down).
  bool upBlocked = false;
  bool downBlocked = false;
  // Made on the first load of a blocked stair; owned by the stair cell.
  BlockingObjectPrototype* upBlocker = nullptr;
  BlockingObjectPrototype* downBlocker = nullptr;
};
