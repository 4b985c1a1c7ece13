/*
 * Furnishes a study room from the inside out: seated tables over the room's rectangle, one
 * computer in a cell they left free, then back-wall pieces and loose things. Each step tests what
 * the earlier ones left free, so their order decides who gets the space.
 */
#include "game/building/architects/ArchitectStudyRoom.h"

#include "game/building/TileCell.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/CuttableObjectPrototype_chair.h"
#include "game/building/rooms/Room.h"

ArchitectStudyRoom::ArchitectStudyRoom(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper1.png", "Background/Wallpaper/WallpaperCorner1.png",
              "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png",
              "Background/Floor/WoodFloor.png");
}

ArchitectStudyRoom::~ArchitectStudyRoom() = default;

void ArchitectStudyRoom::addFbDesktop(TileCell* cell, int x, int y) {
  auto desktop = BlockingObjectPrototype::create(BlockingObjectPrototype::DesktopTable);
  desktop->interaction = makeTarget(InteractionSetup::FbDesktop, false);
  cell->addLevelObject(std::move(desktop), x, y);
}

void ArchitectStudyRoom::addChair(int sideways, int depthwise, TileCell* cell, int x, int y,
                                  bool mayBeEmpty) {
  // The computer's chair passes false, which skips this draw and the chance of an empty seat.
  if (mayBeEmpty && draw(0, 3) == 0) return;
  int colour = draw(0, 5);
  if (colour != 0) colour = draw(0, 1);
  // The draws are made anyway, so the rest of the room is furnished alike.
  if (isDoorway(cell, x, y)) return;
  cell->addLevelObject(CuttableObjectPrototype_chair::create(colour, sideways, depthwise), x, y);
}

void ArchitectStudyRoom::addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y) {
  // The false lets a table in any row ask for chairs, including one against the back wall at (1,
  // 2).
  addSeatedPiece(type, cell, x, y, false, [this](int sideways, int depthwise, TileCell* c, int cx, int cy) {
    addChair(sideways, depthwise, c, cx, cy, true);
  });
}

void ArchitectStudyRoom::generateProtoTypes() {
  initBoundaryCells();
  const int rx = static_cast<int>(room->rect.origin.x);
  const int ry = static_cast<int>(room->rect.origin.y);
  const int w = static_cast<int>(room->rect.size.width);
  const int h = static_cast<int>(room->rect.size.height);
  for (int row = ry; row < ry + h; ++row) {
    for (int col = rx; col < rx + w; ++col) {
      TileCell* cell = getTileCellAt(col, row);
      if (cell && cell->isPositionFree(1, 1))
        addCuttableObject(CuttableObjectPrototype::ClassRoomTable, cell, 1, 1);
    }
  }
  // The tables above took (1, 1) wherever it was free, so a match normally lies outside the
  // rectangle. The desk needs (1, 1) and its chair (1, 0); ruling out a doorway here keeps
  // addChair from dropping the chair. If no cell fits, the room has no computer.
  for (TileCell* cell : room->cells) {
    if (free2(cell, 1, 0, 1, 1) && !isDoorway(cell, 1, 0)) {
      addFbDesktop(cell, 1, 1);
      addChair(0, 1, cell, 1, 0, false);
      break;
    }
  }
  for (const BoundaryCell& bc : boundaryCells) {
    if (!bc.isUnderBackWall()) continue;
    // Each draw comes before its space test, so it is made even in a full cell. The space is
    // tested again for each piece, so one cell gets at most one of the three: with both positions
    // free, a tree in 20% of cases, a table in 16% (0.8 x 0.2) and a trash can in 6.4% (0.8 x 0.8
    // x 0.1).
    if (draw(0, 9) <= 1 && free2(bc.cell, 1, 2, 1, 1))
      addCuttableObject(CuttableObjectPrototype::PottedTree, bc.cell, 1, 2);
    if (draw(0, 9) <= 1 && free2(bc.cell, 1, 2, 1, 1))
      addCuttableObject(CuttableObjectPrototype::ClassRoomTable, bc.cell, 1, 2);
    if (draw(0, 9) == 0 && free2(bc.cell, 1, 2, 1, 1))
      addCuttableObject(CuttableObjectPrototype::TrashCan, bc.cell, 1, 2);
  }
  addExtinguisher();
  addNonSmoking();
  spreadSchoolThings();
}
