/*
 * Furnishes a corridor in one of two ways, picked by floor, shape and a draw: rows of lockers
 * through its cells, or trees and back-wall furniture. Wall decorations and loose things follow in
 * both cases, the loose things last because they go on sub-positions still free. The choices come
 * from the building's random source, so adding, dropping or reordering a draw changes what is
 * furnished after it.
 */
#include "game/building/architects/ArchitectCorridor.h"

#include "game/building/Building.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"

ArchitectCorridor::ArchitectCorridor(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper1.png", "Background/Wallpaper/WallpaperCorner1.png",
              "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png",
              "Background/Floor/GreenFloor.png");
}

ArchitectCorridor::~ArchitectCorridor() = default;

void ArchitectCorridor::addLocker(BlockingObjectPrototype::Type type, TileCell* cell, int x, int y) {
  // The draw stands last, so it is made only while a red locker is still possible. It succeeds for
  // 10 of 101 values; a miss falls through to an ordinary locker.
  if (floorIndex() >= building()->redLockerFromFloor && !redLockerPlaced &&
      type == BlockingObjectPrototype::Lockers && draw(0, 100) <= 9) {
    auto red = BlockingObjectPrototype::create(BlockingObjectPrototype::LockersRed);
    red->interaction = makeTarget(InteractionSetup::Locker, true);
    cell->addLevelObject(std::move(red), x, y);
    redLockerPlaced = true;
    return;
  }
  auto locker = BlockingObjectPrototype::create(type);
  // 15 of 101 values give the locker an item. The interaction is set before the move, since the
  // cell owns the locker afterwards.
  if (draw(0, 100) <= 14) {
    locker->interaction = makeTarget(InteractionSetup::GetItem, true);
    locker->interaction->itemType = 1;  // PlayerItem::ColdSoftDrink
  }
  cell->addLevelObject(std::move(locker), x, y);
}

void ArchitectCorridor::generateProtoTypes() {
  const int rx = static_cast<int>(room->rect.origin.x);
  const int ry = static_cast<int>(room->rect.origin.y);
  const int w = static_cast<int>(room->rect.size.width);
  const int h = static_cast<int>(room->rect.size.height);
  const Building* b = building();
  initBoundaryCells();
  redLockerPlaced = false;

  // Lockers win one time in three once the floor and shape tests pass; w > 1 keeps a cell from
  // being both left and right end.
  if (floorIndex() >= b->lockersFromFloor && w > 1 && h > 1 && w >= h && draw(0, 2) == 0) {
    for (int row = ry; row < ry + h; ++row) {
      for (int col = rx; col < rx + w; ++col) {
        TileCell* cell = getTileCellAt(col, row);
        if (!cell) continue;
        const int lx = col - rx;
        // With w = 3 the first cell fills x = 1 and 2, the middle one 0 to 2 and the last one 0
        // and 1, so the outermost columns stay open.
        addLocker(lx == 0       ? BlockingObjectPrototype::LockersLeftEnd
                  : lx == w - 1 ? BlockingObjectPrototype::LockersRightEnd
                                : BlockingObjectPrototype::Lockers,
                  cell, 1, 1);
        if (lx != 0) addLocker(BlockingObjectPrototype::Lockers, cell, 0, 1);
        if (lx != w - 1) addLocker(BlockingObjectPrototype::Lockers, cell, 2, 1);
      }
    }
  } else {
    addCorridorSodaMachine();
    if (w > 1 && h > 1 && w >= h && draw(0, 2) == 0) {
      for (int row = ry; row < ry + h; ++row) {
        for (int col = rx; col < rx + w; ++col) {
          TileCell* cell = getTileCellAt(col, row);
          if (cell && cell->isPositionFree(1, 1))
            addCorridorPiece(CuttableObjectPrototype::PottedTree, cell, 1, 1);
        }
      }
    }
    furnishCorridorBackWall(true);
  }

  addExtinguisher();
  addNonSmoking();
  spreadRandomObjects({{0.002f, FlyingObjectPrototype::MopBucket},
                       {0.005f, FlyingObjectPrototype::RedBook},
                       {0.002f, FlyingObjectPrototype::SpilledBackpack}});
}
