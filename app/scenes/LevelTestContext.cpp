/*
 * Walks a marker through a generated building to exercise rooms, doors and the camera without a
 * real player. init builds the level, shows the start room and puts the marker on its tile;
 * touches and planNextDoor both feed the waypoints queue, which walk consumes. Each update moves
 * the marker, reports a tile change to the tiles involved, and then updates the level and the
 * camera from the new position. If the building has no start cell, marker stays null and update
 * does nothing.
 */
#include "app/scenes/LevelTestContext.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/grading/GameColorManager.h"
#include "game/level/Tile.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"

using vexlo::Vec2f;

void LevelTestContext::init() {
  std::shared_ptr<vexlo::GameScene> scene = getGameScene();
  if (!scene) return;
  scene->setBackgroundGradient(4, 4, 10, 4, 4, 10);
  // The floors' night grading, as the menu registers it for a run.
  if (vexlo::GameColorManager* colors = vexlo::GameEngine::instance()->getColorManager()) {
    for (const auto& [name, file] : {std::pair{"default", "cc/0.png"},
                                     {"f1_0", "cc/f1z.png"},
                                     {"f1_a", "cc/f1a.png"},
                                     {"f1_b", "cc/f1b.png"},
                                     {"f1_c", "cc/f1c.png"},
                                     {"f2_a", "cc/f2a.png"},
                                     {"f2_b", "cc/f2b.png"},
                                     {"f2_c", "cc/f2c.png"}})
      colors->addColorPreset(name, file);
  }
  level.init(this, seed, floorCount);
  Building* building = level.building.get();
  if (!building || !building->startCell) {
    engine::logWarning("level", "the test building has no start room");
    return;
  }
  TileCell* start = building->startCell;
  level.instantShowRoom(start->room);
  // Tile (1, 1) is the middle of a cell of three by three tiles. Set directly, it gets no
  // onPlayerEnter, as the room is already shown. Without a tile the cell's centre serves: cell (2,
  // 1) gives (225, 135).
  markerTile = level.getTileAtCell(start, 1, 1);
  markerPos =
      markerTile ? markerTile->getTileGroundPos() : Vec2f(90.0f * start->col + 45, 90.0f * start->row + 45);
  engine::logInfo("level", "seed " + std::to_string(seed) + ", start cell (" + std::to_string(start->col) +
                               ", " + std::to_string(start->row) + ")");

  marker = vexlo::GameSprite::create();
  marker->setAnimation("Player/Girl_Run_Side/Girl_Run_Side_", true, 0.08f, {0, 0});
  marker->setSpriteOffset(vexlo::GameSprite::BOTTOM_CENTER);
  marker->setPosition(markerPos);
  // The order is the negated y, so an object lower on the floor gets a higher order than one above
  // it.
  level.objectsLayer->addChild(marker, static_cast<int>(-markerPos.y));
  camera.init(&level, markerPos, {});

  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  auto goTo = [this](vexlo::GameTouch touch) {
    idle = 0.0f;
    // A touch replaces the whole route, planned doors included, so a drag leaves just its latest
    // point to walk to.
    waypoints.clear();
    waypoints.push_back(toWorld(touch.location));
  };
  tokens.push_back(game->onTouchBegan.registerObserver(goTo));
  tokens.push_back(game->onTouchMoved.registerObserver(goTo));
}

Vec2f LevelTestContext::toWorld(Vec2f design) const {
  const vexlo::Rect view = camera.getFieldOfView();
  // Shifts by the camera's origin without any zoom: with the view at (300, 120), a touch at (50,
  // 40) becomes (350, 160).
  return design + view.origin;
}

void LevelTestContext::planNextDoor() {
  if (!markerTile || !markerTile->room) return;
  Room* room = markerTile->room;
  if (room->doors.empty()) return;
  // doorTurn keeps counting across rooms, and the remainder fits it to this room's doors: with two
  // doors the turns 0, 1, 2 pick the first, the second, the first.
  const Door* door = room->doors[static_cast<std::size_t>(doorTurn++) % room->doors.size()];
  // A door doesn't say which of its cells lies on this side, so the rooms are compared.
  TileCell* own = door->cellA->room == room ? door->cellA : door->cellB;
  TileCell* other = own == door->cellA ? door->cellB : door->cellA;
  const int dx = other->col - own->col, dy = other->row - own->row;
  // Into the middle of the own cell, onto its door tile, then into the next room.
  waypoints.push_back({90.0f * own->col + 45, 90.0f * own->row + 45});
  // The door tile is one tile, 30 units, from the cell's middle. From cell (2, 1) to (3, 1) the
  // route is (225, 135), (255, 135), (315, 135).
  waypoints.push_back({90.0f * own->col + 45 + 30.0f * dx, 90.0f * own->row + 45 + 30.0f * dy});
  waypoints.push_back({90.0f * other->col + 45, 90.0f * other->row + 45});
}

void LevelTestContext::walk(float dt) {
  if (waypoints.empty()) return;
  const Vec2f d = waypoints.front() - markerPos;
  const float distance = d.length();
  const float step = kWalkSpeed * dt;
  // Ends the leg without overshooting, and also catches a distance of zero before the division
  // below. The waypoint is dropped even when its position isn't valid, so a tap into a wall can't
  // hold up the queue.
  if (distance <= step) {
    if (level.isPositionValid(waypoints.front())) markerPos = waypoints.front();
    waypoints.pop_front();
    return;
  }
  const Vec2f next = markerPos + d * (step / distance);
  // Slide along a wall when only one axis is free.
  if (level.isPositionValid(next)) {
    markerPos = next;
  } else if (level.isPositionValid({next.x, markerPos.y})) {
    markerPos.x = next.x;
  } else if (level.isPositionValid({markerPos.x, next.y})) {
    markerPos.y = next.y;
  } else {
    // Blocked on both axes: give up this waypoint and go on with the next one.
    waypoints.pop_front();
  }
  if (marker) marker->setFlipX(d.x < 0);
}

void LevelTestContext::stepOntoTile() {
  Tile* now = level.getTileAt(markerPos);
  if (!now || now == markerTile) return;
  Tile* before = markerTile;
  // The old tile hears first, and markerTile changes after both calls, so getPlayerTile still
  // returns the old tile while they run.
  if (before) before->onPlayerExit(now);
  now->onPlayerEnter(before);
  markerTile = now;
}

void LevelTestContext::update(float dt) {
  if (!marker) return;
  vexlo::GameColorManager* colors = vexlo::GameEngine::instance()->getColorManager();
  // The presets may finish loading some frames after init, so this is tried each frame until it
  // has worked once.
  if (!presetShown && colors && colors->isLoadReady() && markerTile && markerTile->room &&
      markerTile->room->floor) {
    presetShown = true;
    markerTile->room->floor->enablePreset(0.5f);
  }
  idle += dt;
  // idle counts from the last touch and isn't reset here, so once the marker is walking by itself
  // it plans the next door as soon as a route is done.
  if (waypoints.empty() && idle >= kIdleSeconds) planNextDoor();
  walk(dt);
  stepOntoTile();
  marker->setPosition(markerPos);
  marker->setOrder(static_cast<int>(-markerPos.y));
  level.update(dt);
  camera.target = markerPos;
  camera.update(dt);
  level.flushRecycleBin();
}
