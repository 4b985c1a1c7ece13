// The run-time half of Room (declared in game/building/rooms/Room.h): loading a
// room's cells into the level step by step, its door tiles and their
// handlers, showing, hiding and flushing it, and its per-frame update. A
// stair room's own way of doing these is Room_stairRuntime.cpp; each entry
// point here hands a stair room over to it. Generation never calls any of
// this.
#include <algorithm>
#include <memory>
#include <string>

#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/architects/Architect.h"
#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/Room_stair.h"
#include "game/level/Level.h"
#include "game/level/LevelContext.h"
#include "game/level/TileFloor.h"
#include "game/level/decorators/RoomDecorator.h"
#include "game/level/decorators/Room_stairDecorator.h"
#include "game/level/objects/FlyingObject.h"
#include "game/level/objects/LevelObject.h"
#include "game/level/objects/LevelObjectMaker.h"
#include "game/objects/GameSprite.h"

// A cell's floor tiles are made here too: they are the level's.
std::unique_ptr<TileFloor> TileCell::createTile(int, int, const std::string& picture) const {
  return std::make_unique<TileFloor>(picture);
}

namespace {

bool ownsCell(const BuildingFloor* floor, const Room* room, int col, int row) {
  if (!floor || col < 0 || row < 0 || col >= floor->width || row >= floor->height) return false;
  const TileCell* cell = floor->getTileCell(col, row);
  return cell && cell->room == room;
}

// A strip of shadow along a side wall, on the floor of the room.
void addWallShadow(Level* level, Room* room, const Tile* tile, vexlo::Vec2f offset, float scaleX) {
  auto shadow = vexlo::GameSprite::create();
  shadow->setSprite("Background/pixelShadow.png", offset);
  shadow->setSpriteScaleX(scaleX);
  shadow->setSpriteScaleY(30.0f);
  shadow->setVisible(false);
  shadow->setPosition(tile->getTileGroundPos());
  level->addFloorOverlay(shadow, room);
}

void setObjectVisible(LevelObject* object, bool visible) {
  if (!object) return;
  if (object->sprite) object->sprite->setVisible(visible);
  if (object->shadow) object->shadow->setVisible(visible);
  object->active = visible;
}

}  // namespace

RoomDecorator& Room::dress() {
  if (!decorator) {
    if (dynamic_cast<Room_stair*>(this))
      decorator = std::make_shared<Room_stairDecorator>(this);
    else
      decorator = std::make_shared<RoomDecorator>(this);
  }
  return *decorator;
}

int Room::preloadStep(Level* level) {
  if (auto* stair = dynamic_cast<Room_stair*>(this)) return stair->preloadStep(level);
  RoomLoadState& state = *loadState;
  switch (state.step) {
    case 0:
      // Kinds of room that react while a run is played hang their handlers on
      // the room when it first loads: generation made the room, the run plays it.
      if (level && level->context) level->context->watchForTheRun(*this);
      state.step = 1;
      state.tiles.clear();
      state.tileJobs.clear();
      state.loadedObjects.clear();
      break;
    case 1:
      for (TileCell* cell : cells) {
        for (int y = 0; y < 3; ++y) {
          for (int x = 0; x < 3; ++x) state.tileJobs.push_back({cell, 3 * cell->col, 3 * cell->row, y, x});
        }
      }
      state.tileCursor = 0;
      state.step = 2;
      break;
    case 2: {
      if (state.tileCursor >= static_cast<int>(state.tileJobs.size())) {
        state.step = 3;
        break;
      }
      const RoomLoadState::TileJob job = state.tileJobs[state.tileCursor];
      static const std::string kNoPicture;
      const std::string& picture = architect ? architect->floorPicture : kNoPicture;
      Tile* tile = job.cell->createTile(job.baseCol + job.x, job.baseRow + job.y, picture).release();
      tile->init(job.baseCol + job.x, job.baseRow + job.y, level);
      // A loading room stays hidden until it is shown.
      tile->sprite->setVisible(false);
      tile->room = this;
      if (job.x == 0 && !ownsCell(floor, this, job.cell->col - 1, job.cell->row))
        addWallShadow(level, this, tile, {-15, -15}, 4.0f);
      if (job.x == 2 && !ownsCell(floor, this, job.cell->col + 1, job.cell->row))
        addWallShadow(level, this, tile, {12, -15}, 3.0f);
      state.tiles.push_back(tile);
      state.tileCursor += 1;
      break;
    }
    case 3:
      setupDoorTiles(level, true);
      state.step = 4;
      state.cellCursor = 0;
      break;
    case 4:
      if (state.cellCursor >= static_cast<int>(cells.size())) {
        state.step = 5;
        break;
      }
      loadCellObjects(level, cells[state.cellCursor]);
      state.cellCursor += 1;
      break;
    case 5:
      dress().decoratePrepare(level);
      state.step = 6;
      break;
    case 6:
      if (dress().decorateStep(level) == 0) state.step = 7;
      break;
    case 7:
      state.step = 8;
      break;
    default:
      break;
  }
  return state.step;
}

void Room::loadCellObjects(Level* level, TileCell* cell) {
  for (const auto& p : cell->objects) {
    LevelObjectPrototype* prototype = p.get();
    // Furniture is the level's own; other kinds (zombies) come from the screen.
    LevelObject* object = LevelObjectMaker::makeFurniture(prototype);
    if (!object && level->makeLiveObject) object = level->makeLiveObject(prototype);
    // A kind without a live object yet stays in its cell untouched.
    if (!object) continue;
    Tile* tile = level->getTileAtCell(cell, prototype->tileX, prototype->tileY);
    const vexlo::Vec2f position =
        tile ? tile->getTileGroundPos()
             : vexlo::Vec2f(static_cast<float>(90 * cell->col + 30 * prototype->tileX + 15),
                            static_cast<float>(90 * cell->row + 30 * prototype->tileY + 15));
    object->init(level, position, prototype);  // the level owns it from here
    prototype->instance = object;
    setObjectVisible(object, false);
    loadState->loadedObjects.push_back(prototype);
    if (auto* thing = dynamic_cast<FlyingObject*>(object)) flyingObjects.push_back(thing);
  }
}

void Room::setupDoorTiles(Level* level, bool ownEvents) {
  for (Door* door : doors) {
    TileCell* own = door->cellA->room == this ? door->cellA : door->cellB;
    TileCell* other = own == door->cellA ? door->cellB : door->cellA;
    const int dx = other->col - own->col;
    const int dy = other->row - own->row;
    Tile* tile = level->getTileAtCell(own, dx + 1, dy + 1);
    if (!tile) continue;
    tile->door = door;
    tile->doorDir = {dx, dy};
    tile->doorRoom = other->room;
    tile->enterToken = tile->onPlayerEnter.registerObserver(
        [this, level, tile, ownEvents](Tile* from) { onDoorTileEnter(level, tile, from, ownEvents); });
    tile->exitToken = tile->onPlayerExit.registerObserver(
        [this, level, tile, ownEvents](Tile* to) { onDoorTileExit(level, tile, to, ownEvents); });
  }
}

void Room::onDoorTileEnter(Level* level, Tile* doorTile, Tile* from, bool ownEvents) {
  const Room* fromRoom = from ? from->room : nullptr;
  if (fromRoom != this) {
    // Came in through the door: only this room and its neighbours stay loaded.
    level->flushDisconnectedRooms(this);
    if (ownEvents) onPlayerEnterRoom();
    return;
  }
  Room* beyond = doorTile->doorRoom;
  if (beyond) level->instantShowRoom(beyond);
  if (doorTile->doorDir == Tile::DoorDir{0, 1}) {
    // A doorway in the top edge: the back wall would cover the player.
    dress().hideBackWall();
    if (ownEvents) onBackWallHidden();
  } else if (doorTile->doorDir == Tile::DoorDir{0, -1} && beyond) {
    beyond->dress().hideBackWall();
    beyond->onBackWallHidden();
  }
}

void Room::onDoorTileExit(Level* level, Tile* doorTile, Tile* to, bool ownEvents) {
  const Room* toRoom = to ? to->room : nullptr;
  if (toRoom != this) {
    if (ownEvents) onPlayerLeaveRoom();
    return;
  }
  if (doorTile->doorRoom) doorTile->doorRoom->hideRoomWithTimer(level);
  if (doorTile->doorDir == Tile::DoorDir{0, 1}) {
    dress().showBackWall();
    if (ownEvents) onBackWallShown();
  }
  // Into the room, not onto another of its doorways (a dash lands anywhere):
  // the lockdown seals every doorway with goo, and one under her feet would
  // hold her for good (she can neither run nor dash off a hazard). It fires
  // once she steps off that doorway into the room.
  if (ownEvents && lockdownArmed && !(to && to->door && to->room == this)) onLockdownTrigger();
}

void Room::setContentsVisible(Level* level, bool visible) {
  hideTimerActive = false;
  shown = visible;
  for (Tile* tile : loadState->tiles) {
    if (tile->sprite) tile->sprite->setVisible(visible);
  }
  for (LevelObjectPrototype* p : loadState->loadedObjects) setObjectVisible(p->instance, visible);
  if (visible) {
    dress().showDecorations();
    dress().showBackWall();
  } else {
    dress().hideDecorations();
  }
  level->setVisibleAllFloorOverlays(this, visible);
}

void Room::showRoom(Level* level) {
  if (auto* stair = dynamic_cast<Room_stair*>(this)) return stair->showRoom(level);
  setContentsVisible(level, true);
}

void Room::hideRoom(Level* level) {
  if (auto* stair = dynamic_cast<Room_stair*>(this)) return stair->hideRoom(level);
  setContentsVisible(level, false);
}

void Room::hideRoomWithTimer(Level* level) {
  if (auto* stair = dynamic_cast<Room_stair*>(this)) return stair->hideRoomWithTimer(level);
  hideTimerActive = true;
  hideTimer = 0.5f;
  hideTimerLevel = level;
}

void Room::removeCellContents(Level* level) {
  for (TileCell* cell : cells) {
    for (const auto& p : cell->objects) {
      if (p->instance) level->removeObject(p->instance);
    }
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        if (level->getTile(3 * cell->col + x, 3 * cell->row + y))
          level->removeTile(3 * cell->col + x, 3 * cell->row + y);
      }
    }
  }
}

void Room::flushRoom(Level* level) {
  if (auto* stair = dynamic_cast<Room_stair*>(this)) return stair->flushRoom(level);
  hideTimerActive = false;
  shown = false;
  while (!isLoaded()) preloadStep(level);
  flyingObjects.clear();
  removeCellContents(level);
  loadState->tiles.clear();
  dress().clear(level);
  level->removeAllFloorOverlays(this);
  loadState->step = 0;
}

void Room::update(float dt) {
  for (FlyingObject* thing : flyingObjects) thing->update(dt);
  if (hideTimerActive) {
    hideTimer -= dt;
    if (hideTimer <= 0.0f) {
      hideTimerActive = false;
      hideRoom(hideTimerLevel);
    }
  }
  if (lockdownArmed && lockedDown) onLockdownUpdate(dt);
}
