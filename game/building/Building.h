#pragma once
// The building of one run: a stack of floors generated from a seed. The level
// creates it, calls generate once and from then on only reads it.
#include <memory>
#include <vector>

#include "game/building/BuildingFloor.h"
#include "game/building/RoomGenerator.h"
#include "game/core/RandomEngine.h"

class Building {
 public:
  enum BuildingShape { LShape = 0 };

  Building();
  ~Building();
  Building(const Building&) = delete;
  Building& operator=(const Building&) = delete;

  // Generates as many floors as the player chose for this mission (none
  // when no stored data is set).
  void generate(int seed);
  // The whole generation, for a given number of floors.
  void generate(int seed, int floorCount);
  // Everything from the prototype floor to the route and the furniture that
  // follows it; generate adds only the TVs and notes.
  void createFloors(int width, int height, int floorCount, BuildingShape shape);
  void layoutPrototypeFloor();
  void genL_ShapeFloor(BuildingFloor& floor);
  // Empty cells on [col, col + cols) x [row, row + rows) where there are none;
  // positions beyond the grid are clamped to its last column or row.
  void initFloorCellRect(BuildingFloor& floor, int col, int row, int cols, int rows);
  void setupZombiesAndColorPresets();

  int seed = 0;
  // The building's own random source: multiplier 16807, modulus 2^31 - 1.
  vexlo::RandomEngine random{1u};
  std::unique_ptr<RoomGenerator> roomGenerator;
  // Centre cell of the first room (ground floor) and of the last room (top floor).
  TileCell* startCell = nullptr;
  TileCell* targetCell = nullptr;
  // Index 0 is the ground floor.
  std::vector<std::unique_ptr<BuildingFloor>> floors;
  std::unique_ptr<BuildingFloor> prototypeFloor;
  // The route the graph processor chose, from the start room to the target
  // room in walking order (doors within a floor, stairs between floors).
  std::vector<Room*> routeRooms;
  int width = 0;
  int height = 0;
  int floorCount = 0;
  BuildingShape shape = LShape;
  float hazardFloorRatio = 0.5f;
  float upperFloorRatio = 0.75f;
  int posterAboveFloor = 1;
  int tvFromFloor = 1;
  int lockersFromFloor = 1;
  int redLockerFromFloor = 2;
  int sodaFromFloor = 2;
};
