#pragma once
// The one-cell room just outside the footprint that holds a floor's stairs.
// As with Room, generation's half is defined in Room_stair.cpp and the
// run-time half (its one-call load, masks and blockers, show, hide, flush)
// with the level, in game/level/rooms/Room_stairRuntime.cpp. Room's run-time
// entry points hand a stair room over to the functions below.
#include <memory>
#include <vector>

#include "game/building/rooms/Room.h"

class BlockingObjectPrototype;
namespace vexlo {
class GameDrawRectangle;
class GameDrawRectangleGrad;
}  // namespace vexlo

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

  // Run time (the level's).
  // The whole load in one call: stairs and floor tiles, door tile,
  // decorations, the dark masks beyond the stairs, blockers.
  int preloadStep(Level* level);
  void showRoom(Level* level);
  void hideRoom(Level* level);
  // Stairs hide at once.
  void hideRoomWithTimer(Level* level);
  void flushRoom(Level* level);

  Direction direction;
  // Black masks that hide the world beyond the stairs.
  std::vector<std::shared_ptr<vexlo::GameDrawRectangleGrad>> darkBands;
  std::vector<std::shared_ptr<vexlo::GameDrawRectangle>> darkAreas;
  // Set when the route cut the stair link above (up) or below (down).
  bool upBlocked = false;
  bool downBlocked = false;
  // Made on the first load of a blocked stair; owned by the stair cell.
  BlockingObjectPrototype* upBlocker = nullptr;
  BlockingObjectPrototype* downBlocker = nullptr;

 private:
  void makeTiles(Level* level);
  void makeMasks(Level* level);
  void setMasksVisible(bool visible);
};
