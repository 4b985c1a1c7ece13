/*
 * Furnishes the starting room in two steps. The first places tables, pieces along the back wall
 * and decorations; the second, which has to wait until the route is known, blocks the doorways.
 * The second tests for free tiles, so a doorway already taken by furniture gets no roadblock.
 */
#include "game/building/architects/ArchitectFirstRoom.h"

#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/CuttableObjectPrototype_chair.h"
#include "game/building/rooms/Room.h"

ArchitectFirstRoom::ArchitectFirstRoom(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper1.png", "Background/Wallpaper/WallpaperCorner1.png",
              "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png",
              "Background/Floor/WoodFloor.png");
}

// The tutorial, if one is up, goes with the teardown token that the run
// time left (watchPlayer).
ArchitectFirstRoom::~ArchitectFirstRoom() = default;

void ArchitectFirstRoom::addChair(int sideways, int depthwise, TileCell* cell, int x, int y) {
  if (draw(0, 3) == 0) return;
  const int colour = draw(0, 1) + 1;
  cell->addLevelObject(CuttableObjectPrototype_chair::create(colour, sideways, depthwise), x, y);
}

void ArchitectFirstRoom::addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y) {
  CuttableObjectPrototype* piece = placeCuttable(type, cell, x, y);
  if (type != CuttableObjectPrototype::ClassRoomTable) return;
  dressTable(piece, 7, cell, x, y);
  // Only a table in the middle row has tiles of its own cell on all four sides; one at the wall, y
  // = 2, gets no chairs. Each chair's two numbers are the step from its tile to the table, such as
  // 1, 0 from (0, 1).
  if (y != 1) return;
  if (cell->isPositionFree(0, 1)) addChair(1, 0, cell, 0, 1);
  if (cell->isPositionFree(2, 1)) addChair(-1, 0, cell, 2, 1);
  if (cell->isPositionFree(1, 0)) addChair(0, 1, cell, 1, 0);
  if (cell->isPositionFree(1, 2)) addChair(0, -1, cell, 1, 2);
}

void ArchitectFirstRoom::generateProtoTypes() {
  initBoundaryCells();
  std::vector<TileCell*> candidates = tableCandidates();
  for (int i = 0; i < 2 && !candidates.empty(); ++i) {
    // The remainder keeps the index in range: with 4 candidates a draw of 7 picks index 3.
    const std::size_t k = static_cast<std::size_t>(draw(0, 9)) % candidates.size();
    addCuttableObject(CuttableObjectPrototype::ClassRoomTable, candidates[k], 1, 1);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
  }
  for (const BoundaryCell& bc : boundaryCells) {
    if (!bc.isUnderBackWall()) continue;
    if (draw(0, 9) <= 1 && free2(bc.cell, 1, 2, 1, 1))
      addCuttableObject(CuttableObjectPrototype::PottedTree, bc.cell, 1, 2);
    // A tree just placed at (1, 2) fails this test, so the cell gets one or the other.
    if (draw(0, 9) <= 1 && free2(bc.cell, 1, 2, 1, 1))
      addCuttableObject(CuttableObjectPrototype::ClassRoomTable, bc.cell, 1, 2);
  }
  addExtinguisher();
  addNonSmoking();

  // The level hangs the handlers for her coming and going on the room when
  // it first loads it (watchPlayer).
  tutorialMusicStarted = false;
}

void ArchitectFirstRoom::generateProtoTypesAfterGraph() {
  for (const Door* door : room->doors) {
    // Takes the side of the door that lies in this room.
    TileCell* cell = door->cellA && door->cellA->room == room ? door->cellA : door->cellB;
    if (!cell || cell->room != room) continue;
    for (const TileCell::Offset& d : cell->getDoorDirs()) {
      // Offsets count from the cell's middle tile: (1, 0) becomes tile (2, 1).
      const int x = d.dcol + 1;
      const int y = d.drow + 1;
      // A cell with two doors comes up once per door; the free test keeps the second visit from
      // doubling its roadblocks.
      if (cell->isPositionFree(x, y)) addCuttableObject(CuttableObjectPrototype::Roadblock, cell, x, y);
    }
  }
}
