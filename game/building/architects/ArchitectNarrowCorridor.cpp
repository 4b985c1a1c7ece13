/*
 * Furnishes a narrow corridor from its back wall: perhaps one soda machine, then for each cell
 * under that wall at most one kind of piece, a table bringing its chairs. The boundary cells must
 * be built before either loop, as both walk them. The machine is placed first, and the second
 * loop's free test then keeps wall pieces off its tile.
 */
#include "game/building/architects/ArchitectNarrowCorridor.h"

#include "game/building/Building.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/CuttableObjectPrototype_chair.h"
#include "game/building/rooms/Room.h"

ArchitectNarrowCorridor::ArchitectNarrowCorridor(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper2.png", "Background/Wallpaper/WallpaperCorner2.png",
              "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png",
              "Background/Floor/SpeckFloor.png");
}

ArchitectNarrowCorridor::~ArchitectNarrowCorridor() = default;

void ArchitectNarrowCorridor::addSodaMachine(TileCell* cell, int x, int y) {
  auto machine = BlockingObjectPrototype::create(BlockingObjectPrototype::PipPopMachine);
  // Set while the machine is still held here; the move below gives it to the cell.
  machine->interaction = makeTarget(InteractionSetup::SodaMachine, true);
  cell->addLevelObject(std::move(machine), x, y);
}

void ArchitectNarrowCorridor::addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x,
                                                int y) {
  CuttableObjectPrototype* piece = placeCuttable(type, cell, x, y);
  if (type == CuttableObjectPrototype::ClassRoomTable) dressTable(piece, 7, cell, x, y);
}

void ArchitectNarrowCorridor::addChair(int sideways, int depthwise, TileCell* cell, int x, int y) {
  if (draw(0, 2) == 0) return;
  int colour = draw(0, 5);
  if (colour != 0) colour = draw(0, 1);
  cell->addLevelObject(CuttableObjectPrototype_chair::create(colour, sideways, depthwise), x, y);
}

void ArchitectNarrowCorridor::generateProtoTypes() {
  initBoundaryCells();
  // The floor is tested first, so lower floors make no draw; from sodaFromFloor up, two corridors
  // in ten try for a machine.
  if (floorIndex() >= building()->sodaFromFloor && draw(0, 9) <= 1) {
    for (const BoundaryCell& bc : boundaryCells) {
      if (!bc.isUnderBackWall()) continue;
      if (draw(0, 9) == 0) {
        if (bc.cell->isPositionFree(1, 2)) addSodaMachine(bc.cell, 1, 2);
        // Ends the search at the first cell drawn, even when its tile was taken, so a corridor has
        // at most one machine.
        break;
      }
    }
  }
  for (const BoundaryCell& bc : boundaryCells) {
    if (!bc.isUnderBackWall()) continue;
    TileCell* cell = bc.cell;
    const bool spot = free2(cell, 1, 2, 1, 1);
    // A later draw is made only when the earlier ones failed: 20 percent for a tree, 0.8 x 0.2 =
    // 16 for a table, 6.4 for a bin, leaving 57.6 with nothing. A cell that draws a tree but has
    // no free spot stays without one, and no other piece is tried.
    if (draw(0, 9) <= 1) {
      if (spot) addCuttableObject(CuttableObjectPrototype::PottedTree, cell, 1, 2);
    } else if (draw(0, 9) <= 1) {
      if (spot) addCuttableObject(CuttableObjectPrototype::ClassRoomTable, cell, 1, 2);
      if (cell->isPositionFree(1, 1)) addChair(0, 1, cell, 1, 1);
      if (cell->isPositionFree(2, 2)) addChair(-1, 0, cell, 2, 2);
      if (cell->isPositionFree(0, 2)) addChair(1, 0, cell, 0, 2);
    } else if (draw(0, 9) == 0) {
      if (spot) addCuttableObject(CuttableObjectPrototype::TrashCan, cell, 1, 2);
    }
  }
  addExtinguisher();
  addNonSmoking();
  spreadRandomObjects(
      {{0.005f, FlyingObjectPrototype::RedBook}, {0.002f, FlyingObjectPrototype::SpilledBackpack}});
}
