// The run-time half of Room_stair (declared in game/building/rooms/Room_stair.h):
// the stairs and floor tiles of the stair cell, its door tile, signs and
// dark masks, all made in one call, and its show, hide and flush.
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/rooms/Room_stair.h"
#include "game/core/GameScene.h"
#include "game/level/Level.h"
#include "game/level/LevelContext.h"
#include "game/level/TileFloor.h"
#include "game/level/TileStairs.h"
#include "game/level/decorators/Room_stairDecorator.h"
#include "game/objects/GameDrawRectangle.h"
#include "game/objects/GameDrawRectangleGrad.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"

// Fills the 3 by 3 stair cell except its middle and the tile next to it on the side away from
// dirY. With dirY 1 on a middle floor that leaves 7 tiles: stairs up at the left, stairs down at
// the right, and 5 of plain floor.
void Room_stair::makeTiles(Level* level) {
  TileCell* cell = cells.front();
  const int dirY = direction.dirY;
  const bool topFloor =
      floor && floor->building && floor->index == static_cast<int>(floor->building->floors.size()) - 1;
  // A room without a floor counts as being on the ground floor, but not on the top one.
  const bool groundFloor = !floor || floor->index == 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && (dy == 0 || dy == -dirY)) continue;
      // No way up from the top floor, none down from the ground floor.
      if (topFloor && dx == -1 && (dy == 0 || dy == -dirY)) continue;
      // In a building of one floor both side columns lose two tiles, and only the row at dirY
      // remains.
      if (groundFloor && dx == 1 && (dy == 0 || dy == -dirY)) continue;
      Tile* tile = nullptr;
      if (dy == 0) {
        auto* stairs = new TileStairs();
        stairs->direction = dx == -1 ? 0 : 1;
        stairs->orientation = -dirY;
        stairs->blocked = dx == -1 ? upBlocked : downBlocked;
        tile = stairs;
      } else {
        tile = new TileFloor("Background/Floor/TiledFloor.png");
      }
      tile->init(3 * cell->col + 1 + dx, 3 * cell->row + 1 + dy, level);  // the level owns it now
      tile->sprite->setVisible(false);
      tile->room = this;
      loadState->tiles.push_back(tile);
    }
  }
}

// Builds the darkness around the stairs, hidden at first. Each mask is a 45 high gradient band
// with a solid black area joined to its dark end, sized by the stage so that it reaches well past
// the cell.
void Room_stair::makeMasks(Level* level) {
  // Used when the level has no context or no scene to ask.
  vexlo::Size stage(240, 350);
  if (level->context) {
    if (auto scene = level->context->getGameScene()) stage = scene->getStageSize();
  }
  const float w = stage.width, h = stage.height;
  const TileCell* cell = cells.front();
  // A cell is 90 units wide and high, three tiles of 30, so x and y are its lower left corner.
  const float x = 90.0f * static_cast<float>(cell->col), y = 90.0f * static_cast<float>(cell->row);
  auto band = [&](float bx, float by, float bw, vexlo::Color4b from, vexlo::Color4b to) {
    auto b = vexlo::GameDrawRectangleGrad::create();
    b->setPosition(bx, by);
    b->setSize({bw, 45});
    b->setColor(from, to);
    b->setVect({0, 1});
    b->setVisible(false);
    if (level->overlayLayer) level->overlayLayer->addChild(b, 0);
    darkBands.push_back(b);
  };
  auto area = [&](float ax, float ay, float aw) {
    auto a = vexlo::GameDrawRectangle::create();
    a->setPosition(ax, ay);
    a->setSize({aw, h});
    a->setColor(0, 0, 0, 255);
    a->setVisible(false);
    if (level->overlayLayer) level->overlayLayer->addChild(a, 0);
    darkAreas.push_back(a);
  };
  const vexlo::Color4b black{0, 0, 0, 255}, clear{0, 0, 0, 0};
  if (direction.dirY == 1) {
    // The band fades from black at y + 25 to clear at y + 70, and the area fills everything below
    // it for one stage height.
    band(x - w, y + 25, 2 * w, black, clear);
    area(x - w, y + 25 - h, 2 * w);
  } else {
    const bool topFloor =
        floor && floor->building && floor->index == static_cast<int>(floor->building->floors.size()) - 1;
    const bool groundFloor = !floor || floor->index == 0;
    if (!topFloor) {
      // Here the dark lies above, in two halves. The left one ends at x + 28 and the right one
      // starts at x + 63, leaving the middle column open; a side without stairs gets no mask.
      band(x - w + 28, y + 20, w, clear, black);
      area(x - w + 28, y + 65, w);
    }
    if (!groundFloor) {
      band(x + 63, y + 20, w, clear, black);
      area(x + 63, y + 65, w);
    }
  }
}

// Does in one call what other rooms spread over many, and returns at once if the room is already
// loaded, so nothing is built twice.
int Room_stair::preloadStep(Level* level) {
  if (isLoaded()) return loadState->step;
  // The steps below take cells.front(), so a room without cells is marked loaded with nothing
  // made.
  if (cells.empty()) {
    loadState->step = 8;
    return loadState->step;
  }
  loadState->tiles.clear();
  loadState->loadedObjects.clear();
  makeTiles(level);
  // Must follow makeTiles, since doors whose tile is not there yet are skipped. Passing false
  // keeps the room's own enter, leave and lockdown events from firing.
  setupDoorTiles(level, false);
  dress().decoratePrepare(level);
  while (dress().decorateStep(level) != 0) {
  }
  makeMasks(level);
  // A cut stair link shows a blocker on its stairs, made on the first load
  // and kept in the cell; it stops her before she steps onto them.
  TileCell* cell = cells.front();
  if (upBlocked && !upBlocker) {
    auto blocker = BlockingObjectPrototype::create(BlockingObjectPrototype::StairBlocker);
    // Taken before the move, which empties the unique_ptr. The cell owns the blocker, and this
    // pointer stops a reload from adding another.
    upBlocker = blocker.get();
    // Tile (0, 1) is the left of the middle row, where the stairs up are; (2, 1) below is the
    // stairs down.
    cell->addLevelObject(std::move(blocker), 0, 1);
  }
  if (downBlocked && !downBlocker) {
    auto blocker = BlockingObjectPrototype::create(BlockingObjectPrototype::StairBlocker);
    downBlocker = blocker.get();
    cell->addLevelObject(std::move(blocker), 2, 1);
  }
  // Comes after the blockers are added, because it makes live objects from what the cell holds at
  // this moment.
  loadCellObjects(level, cell);
  loadState->step = 8;
  return loadState->step;
}

void Room_stair::setMasksVisible(bool visible) {
  for (auto& b : darkBands) b->setVisible(visible);
  for (auto& a : darkAreas) a->setVisible(visible);
}

void Room_stair::showRoom(Level* level) {
  setContentsVisible(level, true);
  setMasksVisible(true);
}

void Room_stair::hideRoom(Level* level) {
  setContentsVisible(level, false);
  setMasksVisible(false);
}

// Hides at once, without the half second delay of other rooms.
void Room_stair::hideRoomWithTimer(Level* level) {
  hideRoom(level);
}

// An unfinished load is completed first, so the teardown always starts from a fully built room.
void Room_stair::flushRoom(Level* level) {
  hideTimerActive = false;
  shown = false;
  while (!isLoaded()) preloadStep(level);
  // These are plain pointers to objects the level is about to remove, and Room::update walks them.
  flyingObjects.clear();
  removeCellContents(level);
  dress().clear(level);
  for (auto& b : darkBands) {
    if (level->overlayLayer) level->overlayLayer->removeChild(b);
  }
  for (auto& a : darkAreas) {
    if (level->overlayLayer) level->overlayLayer->removeChild(a);
  }
  // Cleared only after the loops above have used the lists to take each mask off the overlay
  // layer.
  darkBands.clear();
  darkAreas.clear();
  level->removeAllFloorOverlays(this);
  loadState->tiles.clear();
  // Back at step 0 the next preloadStep builds everything again; the blockers stay in the cell.
  loadState->step = 0;
}
