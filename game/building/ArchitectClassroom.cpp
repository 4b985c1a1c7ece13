/*
 * Gives a classroom its five pictures when it is constructed; furnishing is left to the empty
 * hooks it inherits.
 */
#include "game/building/ArchitectClassroom.h"

ArchitectClassroom::ArchitectClassroom(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper2.png", "Background/Wallpaper/WallpaperCorner2.png",
              "Background/Wallpaper/Wallpaper2_cut.png", "Background/Wallpaper/WallpaperCorner2_cut.png",
              "Background/Floor/WoodFloor.png");
}

ArchitectClassroom::~ArchitectClassroom() = default;
