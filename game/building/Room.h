#pragma once
// A set of cells of one floor with its doors and its kind (its architect).
// Generation fixes the cells once and for all; while a run is played the
// level loads, shows, hides and flushes the room.
#include <memory>
#include <string>
#include <vector>

#include "game/building/RoomLoadState.h"
#include "game/core/Event.h"
#include "game/objects/Rect.h"

class Architect;
class BuildingFloor;
class FlyingObject;
class Level;
class LevelObjectPrototype;
class TileCell;
struct Door;

class Room {
 public:
  Room();
  virtual ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  // Runs once, right after construction and before setTileCells.
  virtual void init();
  // Copies the list and makes this room the owner of every cell in it.
  virtual void setTileCells(std::vector<TileCell*>& tileCells);

  bool isLoaded() const { return loadState && loadState->step == 8; }
  bool isUnLoaded() const { return !loadState || loadState->step == 0; }
  // The room beyond each door, in door order (twice for a room behind two doors).
  std::vector<Room*> getConnectedRooms() const;
  bool hasDoorTo(const Room* other) const;
  void removeLoadedLevelObject(LevelObjectPrototype* prototype);

  // Claiming order; the first cell is where painting started.
  std::vector<TileCell*> cells;
  // Every door touching the room, not owned.
  std::vector<Door*> doors;
  // Largest rectangle inside the room, in cells: x first column, y first row.
  vexlo::Rect rect;
  BuildingFloor* floor = nullptr;
  std::unique_ptr<Architect> architect;
  std::unique_ptr<RoomLoadState> loadState;
  std::vector<FlyingObject*> flyingObjects;

  Event<void()> onPlayerEnterRoom;
  Event<void()> onPlayerLeaveRoom;
  Event<void()> onBackWallHidden;
  Event<void()> onBackWallShown;

  bool hideTimerActive = false;
  float hideTimer = 0.0f;
  Level* hideTimerLevel = nullptr;

  Event<void()> onCleared;
  bool lockdownArmed = false;
  bool lockedDown = false;
  Event<void()> onLockdownTrigger;
  Event<void(float)> onLockdownUpdate;

  bool hasNote = false;
  std::string noteText;
  bool hasTV = false;
  std::string tvText;
};
