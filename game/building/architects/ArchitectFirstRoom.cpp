/*
 * Furnishes the first room in two passes. The first places tables, back-wall furniture and wall
 * decorations; the second, run once the route is known, closes the room's doorways with
 * roadblocks. Both passes place pieces through addCuttableObject, which hands addChair to the
 * shared code as the way to seat a table.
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
  // The range includes both ends, so one chair in four is left out; the rest split evenly between
  // colours 1 and 2.
  if (draw(0, 3) == 0) return;
  const int colour = draw(0, 1) + 1;
  cell->addLevelObject(CuttableObjectPrototype_chair::create(colour, sideways, depthwise), x, y);
}

void ArchitectFirstRoom::addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y) {
  // The true limits chairs to tables at y = 1, so a table against the back wall at (1, 2) gets
  // none.
  addSeatedPiece(type, cell, x, y, true, [this](int sideways, int depthwise, TileCell* c, int cx, int cy) {
    addChair(sideways, depthwise, c, cx, cy);
  });
}

void ArchitectFirstRoom::generateProtoTypes() {
  initBoundaryCells();
  placeTablesAndBackWall([this](CuttableObjectPrototype::Type type, TileCell* cell, int x, int y) {
    addCuttableObject(type, cell, x, y);
  });
  addExtinguisher();
  addNonSmoking();

  // The level hangs the handlers for her coming and going on the room when
  // it first loads it (watchPlayer).
  tutorialMusicStarted = false;
}

void ArchitectFirstRoom::generateProtoTypesAfterGraph() {
  for (const Door* door : room->doors) {
    // A door joins two cells; take the one on this room's side. cellB is only the fallback, so the
    // next line still tests it.
    TileCell* cell = door->cellA && door->cellA->room == room ? door->cellA : door->cellB;
    if (!cell || cell->room != room) continue;
    for (const TileCell::Offset& d : cell->getDoorDirs()) {
      // Door offsets count from the middle sub-position: (dcol 1, drow 0) becomes (2, 1), the
      // middle of the right edge.
      const int x = d.dcol + 1;
      const int y = d.drow + 1;
      if (cell->isPositionFree(x, y)) addCuttableObject(CuttableObjectPrototype::Roadblock, cell, x, y);
    }
  }
}
