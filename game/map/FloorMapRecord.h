#pragma once
// What she has seen of each floor, for the floor map: the rooms shown to her
// (the one she stands in, and those she looked into from a doorway), the
// rooms she set foot in, and the cells she walked through, in order. Fed
// once a frame; it only reads the level.
#include <map>
#include <vector>

#include "game/objects/geometry/Vec2f.h"

class BuildingFloor;
class Level;
class Room;
class TileCell;

namespace vexlo::plugin_Morvalen {

class FloorMapRecord {
 public:
  struct Floor {
    std::vector<const Room*> seen;     // in the order first seen
    std::vector<const Room*> visited;  // she stood in them
    std::vector<const TileCell*> trail;  // the cells she walked, no cell twice in a row
    bool hasSeen(const Room* room) const;
    bool hasVisited(const Room* room) const;
  };

  // Her position in the world this frame.
  void observe(const Level& level, vexlo::Vec2f position);
  // What she has seen of a floor; null when she never was on it.
  const Floor* floor(const BuildingFloor* floor) const;
  // The floor she was on at the last observation.
  const BuildingFloor* currentFloor() const { return current_; }

  // One cell of the world is this many pixels wide and high.
  static constexpr float kCellSize = 90.0f;

 private:
  std::map<const BuildingFloor*, Floor> floors_;
  const BuildingFloor* current_ = nullptr;
};

}  // namespace vexlo::plugin_Morvalen
