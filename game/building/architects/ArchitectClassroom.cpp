/*
 * Furnishes a classroom in one pass over its cells: a cell's place in the room decides which of
 * its tiles get desks, so the cells join into one even grid. The teacher's table goes in during
 * the same pass, on a tile the grid leaves open. Wall decorations and loose things follow once the
 * furniture stands.
 */
#include "game/building/architects/ArchitectClassroom.h"

#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"

ArchitectClassroom::ArchitectClassroom(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper2.png", "Background/Wallpaper/WallpaperCorner2.png",
              "Background/Wallpaper/Wallpaper2_cut.png", "Background/Wallpaper/WallpaperCorner2_cut.png",
              "Background/Floor/WoodFloor.png");
}

ArchitectClassroom::~ArchitectClassroom() = default;

void ArchitectClassroom::addDesk(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y) {
  CuttableObjectPrototype* desk = placeCuttable(type, cell, x, y);
  // The type is tested first, so the teacher's table uses up no draw here; any other desk has a
  // backpack one time in ten.
  if (type != CuttableObjectPrototype::ClassRoomTable && draw(0, 9) == 0) {
    addOnTop(FlyingObjectPrototype::BackPack, vexlo::Vec2f(-2.0f, 10.0f), desk, cell, x, y);
  }
  dressTable(desk, 2, cell, x, y);
}

void ArchitectClassroom::generateProtoTypes() {
  const int rx = static_cast<int>(room->rect.origin.x);
  const int ry = static_cast<int>(room->rect.origin.y);
  const int w = static_cast<int>(room->rect.size.width);
  const int h = static_cast<int>(room->rect.size.height);
  const auto desk = CuttableObjectPrototype::DeskChair;
  // Desks stand on every second tile both ways. In a room of 3 by 3 cells, nine tiles each way,
  // they take tile columns 1, 3, 5 and 7 and tile rows 2, 4 and 6, so the outermost tiles stay
  // clear.
  for (int row = ry; row < ry + h; ++row) {
    for (int col = rx; col < rx + w; ++col) {
      TileCell* cell = getTileCellAt(col, row);
      if (!cell) continue;
      const int lx = col - rx;
      const int ly = row - ry;
      const bool evenX = lx % 2 == 0;
      const bool evenY = ly % 2 == 0;
      if (evenX && !evenY) {
        addDesk(desk, cell, 1, 1);
      } else if (evenX && evenY) {
        if (ly > 0) addDesk(desk, cell, 1, 0);
        if (ly < h - 1) addDesk(desk, cell, 1, 2);
      } else if (!evenX && !evenY) {
        addDesk(desk, cell, 0, 1);
        if (lx < w - 1) addDesk(desk, cell, 2, 1);
      } else {
        if (ly > 0) {
          addDesk(desk, cell, 0, 0);
          if (lx < w - 1) addDesk(desk, cell, 2, 0);
        }
        if (ly < h - 1) addDesk(desk, cell, 0, 2);
        if (lx < w - 1 && ly < h - 1) addDesk(desk, cell, 2, 2);
      }
      // Cells with ly = 0 get desks only at y = 2, so (1, 1) is still open for the table; with w =
      // 3 it goes to lx = 1.
      if (ly == 0 && lx == static_cast<int>(w * 0.5))
        addDesk(CuttableObjectPrototype::ClassRoomTable, cell, 1, 1);
    }
  }
  initBoundaryCells();
  addExtinguisher();
  addNonSmoking();
  spreadSchoolThings();
}
