/*
 * Furnishes a corridor in one of two ways, chosen by floor, shape and a draw: filled with rows of
 * lockers, or open, with at most one soda machine, potted trees and pieces along the back wall.
 * The boundary cells come first because the open way walks them. There the earlier pieces claim
 * tiles and later steps test what is still free, so the order decides which piece wins a tile.
 */
#include "game/building/architects/ArchitectCorridor.h"

#include "game/building/Building.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/CuttableObjectPrototype_chair.h"
#include "game/building/rooms/Room.h"

ArchitectCorridor::ArchitectCorridor(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper1.png", "Background/Wallpaper/WallpaperCorner1.png",
              "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png",
              "Background/Floor/GreenFloor.png");
}

ArchitectCorridor::~ArchitectCorridor() = default;

void ArchitectCorridor::addLocker(BlockingObjectPrototype::Type type, TileCell* cell, int x, int y) {
  // Only a middle piece can turn red, not an end one. The draw comes last in the test, so it is
  // made just for lockers that could still be red; 0 to 9 out of 0 to 100 is about one in ten.
  if (floorIndex() >= building()->redLockerFromFloor && !redLockerPlaced &&
      type == BlockingObjectPrototype::Lockers && draw(0, 100) <= 9) {
    auto red = BlockingObjectPrototype::create(BlockingObjectPrototype::LockersRed);
    // The target is set before the move, which hands the locker to the cell and leaves red empty.
    red->interaction = makeTarget(InteractionSetup::Locker, true);
    cell->addLevelObject(std::move(red), x, y);
    redLockerPlaced = true;
    return;
  }
  auto locker = BlockingObjectPrototype::create(type);
  // 15 of the 101 values make the locker give an item; the others leave it without a target.
  if (draw(0, 100) <= 14) {
    locker->interaction = makeTarget(InteractionSetup::GetItem, true);
    locker->interaction->itemType = 1;  // PlayerItem::ColdSoftDrink
  }
  cell->addLevelObject(std::move(locker), x, y);
}

void ArchitectCorridor::addSodaMachine(TileCell* cell, int x, int y) {
  auto machine = BlockingObjectPrototype::create(BlockingObjectPrototype::PipPopMachine);
  machine->interaction = makeTarget(InteractionSetup::SodaMachine, true);
  cell->addLevelObject(std::move(machine), x, y);
}

void ArchitectCorridor::addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y) {
  CuttableObjectPrototype* piece = placeCuttable(type, cell, x, y);
  if (type == CuttableObjectPrototype::ClassRoomTable) dressTable(piece, 7, cell, x, y);
}

void ArchitectCorridor::addChair(int sideways, int depthwise, TileCell* cell, int x, int y) {
  if (draw(0, 2) == 0) return;
  int colour = draw(0, 5);
  if (colour != 0) colour = draw(0, 1);
  cell->addLevelObject(CuttableObjectPrototype_chair::create(colour, sideways, depthwise), x, y);
}

void ArchitectCorridor::generateProtoTypes() {
  const int rx = static_cast<int>(room->rect.origin.x);
  const int ry = static_cast<int>(room->rect.origin.y);
  const int w = static_cast<int>(room->rect.size.width);
  const int h = static_cast<int>(room->rect.size.height);
  const Building* b = building();
  initBoundaryCells();
  redLockerPlaced = false;

  // The rows run along x, so the room must be at least as wide as it is high; one in three of
  // those that qualify gets lockers.
  if (floorIndex() >= b->lockersFromFloor && w > 1 && h > 1 && w >= h && draw(0, 2) == 0) {
    for (int row = ry; row < ry + h; ++row) {
      for (int col = rx; col < rx + w; ++col) {
        TileCell* cell = getTileCellAt(col, row);
        if (!cell) continue;
        const int lx = col - rx;
        addLocker(lx == 0       ? BlockingObjectPrototype::LockersLeftEnd
                  : lx == w - 1 ? BlockingObjectPrototype::LockersRightEnd
                                : BlockingObjectPrototype::Lockers,
                  cell, 1, 1);
        // Fills the run between the end pieces: with w = 3 the lockers stand on tiles 1 to 7 out
        // of 0 to 8, leaving a free tile at each side.
        if (lx != 0) addLocker(BlockingObjectPrototype::Lockers, cell, 0, 1);
        if (lx != w - 1) addLocker(BlockingObjectPrototype::Lockers, cell, 2, 1);
      }
    }
  } else {
    if (floorIndex() >= b->sodaFromFloor && draw(0, 9) <= 1) {
      for (const BoundaryCell& bc : boundaryCells) {
        if (!bc.isUnderBackWall()) continue;
        if (draw(0, 9) == 0) {
          if (bc.cell->isPositionFree(1, 2)) addSodaMachine(bc.cell, 1, 2);
          break;
        }
      }
    }
    if (w > 1 && h > 1 && w >= h && draw(0, 2) == 0) {
      for (int row = ry; row < ry + h; ++row) {
        for (int col = rx; col < rx + w; ++col) {
          TileCell* cell = getTileCellAt(col, row);
          if (cell && cell->isPositionFree(1, 1))
            addCuttableObject(CuttableObjectPrototype::PottedTree, cell, 1, 1);
        }
      }
    }
    for (const BoundaryCell& bc : boundaryCells) {
      if (!bc.isUnderBackWall()) continue;
      TileCell* cell = bc.cell;
      // Read once, before this step puts anything into the cell: a soda machine at (1, 2) or a
      // tree at (1, 1) from the steps above rules out the wall piece.
      const bool spot = free2(cell, 1, 2, 1, 1);
      // Each draw is made only if the ones before it failed: a tree has 20 percent, a table 0.8 x
      // 0.2 = 16, a bin 6.4 and a fountain 5.76, so about half the cells draw nothing.
      if (draw(0, 9) <= 1) {
        if (spot) addCuttableObject(CuttableObjectPrototype::PottedTree, cell, 1, 2);
      } else if (draw(0, 9) <= 1) {
        if (spot) addCuttableObject(CuttableObjectPrototype::ClassRoomTable, cell, 1, 2);
        if (cell->isPositionFree(1, 1)) addChair(0, 1, cell, 1, 1);
        if (cell->isPositionFree(2, 2)) addChair(-1, 0, cell, 2, 2);
        if (cell->isPositionFree(0, 2)) addChair(1, 0, cell, 0, 2);
      } else if (draw(0, 9) == 0) {
        if (spot) addCuttableObject(CuttableObjectPrototype::TrashCan, cell, 1, 2);
      } else if (draw(0, 9) == 0) {
        if (spot) addCuttableObject(CuttableObjectPrototype::WaterFountain, cell, 1, 2);
      }
    }
  }

  addExtinguisher();
  addNonSmoking();
  // Comes last, since it scatters over the positions the furniture left free.
  spreadRandomObjects({{0.002f, FlyingObjectPrototype::MopBucket},
                       {0.005f, FlyingObjectPrototype::RedBook},
                       {0.002f, FlyingObjectPrototype::SpilledBackpack}});
}
