#pragma once
// A building as plain text: the route, then every floor as a map of its
// cells with walls and doors, followed by a legend of its rooms.
//
// Map: each cell is three characters. A room cell shows the room's number
// on its floor and a mark: S the start cell, T the target cell, * a room of
// the route. A stair cell shows its way up and its way down (^ or v when
// open, x when blocked, . when there is no floor that way) and * when the
// route uses it. Walls are | and ---, doors D, rows run top (last row) to
// bottom (row 0).
#include <string>

class Building;

class BuildingTextMap {
 public:
  static std::string render(const Building& building);
};
