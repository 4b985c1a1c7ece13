#include "game/building/ArchitectHazardRoom.h"

ArchitectHazardRoom::ArchitectHazardRoom(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/BasementWallpaper.png",
              "Background/Wallpaper/BasementWallpaperCorner.png", "Background/Wallpaper/Wallpaper1_cut.png",
              "Background/Wallpaper/WallpaperCorner1_cut.png", "Background/Floor/BasementFloor.png");
}

ArchitectHazardRoom::~ArchitectHazardRoom() = default;
