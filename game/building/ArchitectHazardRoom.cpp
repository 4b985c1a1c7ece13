#include "game/building/ArchitectHazardRoom.h"

#include "game/building/BuildingFloor.h"
#include "game/building/Room.h"
#include "game/building/TileCell.h"
#include "game/core/GameEngine.h"
#include "game/core/GameSoundManager.h"
#include "game/level/HazardObjectPrototype.h"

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
  // Doubled doors (two doors from one cell) stay for now: taking them out
  // here, before the route is chosen, leaves some buildings climbing a floor
  // by the stair they came up (the route invariants catch it).
  room->lockdownArmed = true;
  room->lockedDown = false;
  lockdownState = 0;
  // Sealing the doors needs the live level (its zombies and door tiles):
  // the trigger is kept here for the level's lockdown to hang on.
  lockdownTriggerToken = room->onLockdownTrigger.registerObserver([] {});
  clearedToken = room->onCleared.registerObserver([this] { onCleared(); });
  lockdownUpdateToken = room->onLockdownUpdate.registerObserver([this](float dt) { onLockdownUpdate(dt); });
}

void ArchitectHazardRoom::onCleared() {
  BuildingFloor* floor = room->floor;
  if (vexlo::GameSoundManager* sound = vexlo::GameEngine::instance()->getSoundManager()) {
    sound->fadeIn_BGM(floor->bgm, 1.0f, 0.1f, true, floor->bgmVolume);
  }
  floor->colorPresetOverride.clear();
  floor->enablePreset(1.0f);
  lockdownState = 2;
  unlockTimer = 0.5f;
}

void ArchitectHazardRoom::onLockdownUpdate(float dt) {
  if (lockdownState != 2) return;
  if (unlockTimer > 0.0f) {
    unlockTimer -= dt;
    return;
  }
  room->lockdownArmed = false;
}
