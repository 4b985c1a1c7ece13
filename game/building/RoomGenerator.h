#pragma once
// Turns a footprint of empty cells into rooms and doors, merges neighbouring
// rooms to vary each floor, and places zombie prototypes. Every draw comes
// from the building's own engine, so a seed fixes the results.
#include <memory>

class Building;
class BuildingFloor;
class Room;

class RoomGenerator {
 public:
  explicit RoomGenerator(Building* building);

  // Grows a room from the empty, unowned cell at (col, row) until it has at
  // least size cells or cannot grow. growX / growY (0.5 .. 1) set how eagerly
  // it grows sideways and up or down. The caller adds the room to the floor.
  std::unique_ptr<Room> paintRoomFromPoint(BuildingFloor& floor, int col, int row, int size, float growX,
                                           float growY);
  // One door between every pair of adjacent rooms of a freshly painted floor.
  void connectRooms(BuildingFloor& floor);
  // At most n merges of two rooms joined by a door (never a stair, never 12+ cells).
  void mergeNAdjacentRooms(BuildingFloor& floor, int n);
  // About cells * density zombies of the given type (0 normal, 1 fast,
  // 2 strong) on free sub-positions of the room; none in a stair room.
  void spawnZombies(Room& room, float density, int type);

  Building* building = nullptr;
};
