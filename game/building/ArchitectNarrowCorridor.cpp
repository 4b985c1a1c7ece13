/*
 * Sets the wallpaper and floor pictures for narrow corridor rooms in the constructor and leaves
 * the rest to the Architect base.
 */
#include "game/building/ArchitectNarrowCorridor.h"

ArchitectNarrowCorridor::ArchitectNarrowCorridor(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper2.png", "Background/Wallpaper/WallpaperCorner2.png",
              "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png",
              "Background/Floor/SpeckFloor.png");
}

ArchitectNarrowCorridor::~ArchitectNarrowCorridor() = default;
