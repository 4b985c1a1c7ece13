/*
 * Furnishes the last room around its computer and reacts when the player walks in. The computer
 * goes in before the tables, because tableCandidates() wants (1, 1) free and so passes over its
 * cell. Entering the room calls onEntered through the observer registered at the end of
 * furnishing, which changes the music and the floor's colours.
 */
#include "game/building/architects/ArchitectLastRoom.h"

#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/CuttableObjectPrototype_chair.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/core/services/GameSoundManager.h"

ArchitectLastRoom::ArchitectLastRoom(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper1.png", "Background/Wallpaper/WallpaperCorner1.png",
              "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png",
              "Background/Floor/WoodFloor.png");
}

ArchitectLastRoom::~ArchitectLastRoom() = default;

void ArchitectLastRoom::addFinalDesktop(TileCell* cell, int x, int y) {
  auto desktop = BlockingObjectPrototype::create(BlockingObjectPrototype::DesktopSpecialTable);
  desktop->interaction = makeTarget(InteractionSetup::FinalDesktop, false);
  cell->addLevelObject(std::move(desktop), x, y);
}

void ArchitectLastRoom::addChair(int sideways, int depthwise, TileCell* cell, int x, int y, bool mayBeEmpty) {
  // Without mayBeEmpty this draw is not made at all, so the flag also shifts the draws that
  // follow.
  if (mayBeEmpty && draw(0, 3) == 0) return;
  const int colour = draw(0, 1) + 1;
  // The draws are made anyway, so the rest of the room is furnished alike.
  if (isDoorway(cell, x, y)) return;
  cell->addLevelObject(CuttableObjectPrototype_chair::create(colour, sideways, depthwise), x, y);
}

void ArchitectLastRoom::addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y) {
  addSeatedPiece(type, cell, x, y, true, [this](int sideways, int depthwise, TileCell* c, int cx, int cy) {
    addChair(sideways, depthwise, c, cx, cy, true);
  });
}

void ArchitectLastRoom::generateProtoTypes() {
  initBoundaryCells();
  // The cast rounds down: origin 4 and width 5 give 6, the middle of 4 to 8; width 4 also gives 6,
  // the right one of the two middle cells.
  const int col = static_cast<int>(room->rect.origin.x + room->rect.size.width * 0.5f);
  const int row = static_cast<int>(room->rect.origin.y + room->rect.size.height * 0.5f);
  // A null cell here means no computer and no chair, while the rest is still furnished.
  if (TileCell* target = getTileCellAt(col, row)) {
    addFinalDesktop(target, 1, 1);
    addChair(0, 1, target, 1, 0, true);
  }
  placeTablesAndBackWall([this](CuttableObjectPrototype::Type type, TileCell* cell, int x, int y) {
    addCuttableObject(type, cell, x, y);
  });
  addExtinguisher();
  addNonSmoking();
  // The callback holds a bare this, so it must not outlive the architect; the token is kept as a
  // member.
  enteredToken = room->onPlayerEnterRoom.registerObserver([this] { onEntered(); });
}

void ArchitectLastRoom::onEntered() {
  // Without a sound manager only the music step is skipped; the colours below still change.
  if (vexlo::GameSoundManager* sound = vexlo::GameEngine::instance()->getSoundManager()) {
    sound->fadeIn_BGM("", 1.0f, 0.0f, true, 1.0f);
  }
  room->floor->colorPresetOverride = "f1_0";
  room->floor->enablePreset(0.5f);
}
