#pragma once
// A door between two grid-neighbour cells of two rooms of one floor. The floor
// owns it; each of the two rooms keeps a plain pointer in its door list.

class BuildingFloor;
class TileCell;

struct Door {
  BuildingFloor* floor = nullptr;
  // On the side of the room that placed the door.
  TileCell* cellA = nullptr;
  // The adjacent cell of the other room.
  TileCell* cellB = nullptr;
};
