/*
 * Furnishes a narrow corridor entirely with the base kind's shared steps, in a fixed order that
 * leaves the loose things for last, when only the remaining free sub-positions can take them.
 */
#include "game/building/architects/ArchitectNarrowCorridor.h"

#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"

ArchitectNarrowCorridor::ArchitectNarrowCorridor(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper2.png", "Background/Wallpaper/WallpaperCorner2.png",
              "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png",
              "Background/Floor/SpeckFloor.png");
}

ArchitectNarrowCorridor::~ArchitectNarrowCorridor() = default;

void ArchitectNarrowCorridor::generateProtoTypes() {
  initBoundaryCells();
  addCorridorSodaMachine();
  // False leaves out the water fountains.
  furnishCorridorBackWall(false);
  addExtinguisher();
  addNonSmoking();
  spreadRandomObjects(
      {{0.005f, FlyingObjectPrototype::RedBook}, {0.002f, FlyingObjectPrototype::SpilledBackpack}});
}
