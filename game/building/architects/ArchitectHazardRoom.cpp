#include "game/building/architects/ArchitectHazardRoom.h"

#include "game/building/TileCell.h"
#include "game/building/prototypes/HazardObjectPrototype.h"
#include "game/building/rooms/Room.h"

ArchitectHazardRoom::ArchitectHazardRoom(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/BasementWallpaper.png",
              "Background/Wallpaper/BasementWallpaperCorner.png", "Background/Wallpaper/Wallpaper1_cut.png",
              "Background/Wallpaper/WallpaperCorner1_cut.png", "Background/Floor/BasementFloor.png");
}

ArchitectHazardRoom::~ArchitectHazardRoom() = default;

void ArchitectHazardRoom::generateProtoTypes() {
  initBoundaryCells();
  for (TileCell* cell : room->cells) {
    if (draw(0, 2) == 0 && cell->isPositionFree(1, 1)) {
      cell->addLevelObject(HazardObjectPrototype::create(HazardObjectPrototype::Wires), 1, 1);
    }
    if (!cell->getDoorDirs().empty()) continue;
    for (const TileCell::SubPosition& p : cell->getFreePositions()) {
      if (draw(0, 2) == 0) placeCuttable(CuttableObjectPrototype::Roadblock, cell, p.x, p.y);
    }
  }
  setupLockdown();
}

void ArchitectHazardRoom::setupLockdown() {
  // Doubled doors (two doors from one cell) are kept on purpose: taking them
  // out here, before the route is chosen, leaves some buildings climbing a
  // floor by the stair they came up (the route invariants catch it). The goo
  // then seals every doorway of such a cell.
  room->lockdownArmed = true;
  room->lockedDown = false;
  lockdownState = 0;
  // The handlers are hung on the room when the level first loads it
  // (watchLockdown): the lockdown runs in the live level.
}
