/*
 * Gives the room storage wallpaper and a tiled floor at construction; generation then gathers the
 * boundary cells before anything is placed, adds the extinguisher and scatters loose mop buckets
 * and paper.
 */
#include "game/building/architects/ArchitectStorage.h"

ArchitectStorage::ArchitectStorage(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/StorageWallpaper.png", "Background/Wallpaper/StorageWallpaperCorner.png",
              "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png",
              "Background/Floor/TiledFloor.png");
}

ArchitectStorage::~ArchitectStorage() = default;

void ArchitectStorage::generateProtoTypes() {
  initBoundaryCells();
  addExtinguisher();
  spreadRandomObjects({{0.1f, FlyingObjectPrototype::MopBucket}, {0.05f, FlyingObjectPrototype::Paper}});
}
