#include "game/building/ArchitectFirstRoom.h"

ArchitectFirstRoom::ArchitectFirstRoom(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper1.png", "Background/Wallpaper/WallpaperCorner1.png",
              "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png",
              "Background/Floor/WoodFloor.png");
}

ArchitectFirstRoom::~ArchitectFirstRoom() = default;
