#pragma once
// A set of cells of one floor with its doors and its kind (its architect).
// Generation fixes the cells once and for all; while a run is played the
// level loads, shows, hides and flushes the room.
//
// The class has two halves. Generation's half (cells, doors, kind, flags,
// events) is defined in Room.cpp. The run-time half (loading into the level,
// door tiles, showing, hiding, flushing, update) is the level's and is
// defined in game/level/rooms/RoomRuntime.cpp. The stair room's run-time
// half is chosen by the room's class at each call rather than through the
// virtual table, so that generation links without the level.
#include <memory>
#include <string>
#include <vector>

#include "game/building/rooms/RoomLoadState.h"
#include "game/core/Event.h"
#include "game/objects/geometry/Rect.h"

class Architect;
class BuildingFloor;
class RoomDecorator;
class Tile;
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

  // Run time (the level's). A stair room does each of these its own way.
  // One step of loading into the level (tiles, door tiles, objects,
  // decorations); the result means nothing to callers. A loaded room stays
  // hidden until showRoom.
  int preloadStep(Level* level);
  void showRoom(Level* level);
  void hideRoom(Level* level);
  // Hides after half a second unless a show, hide or flush comes first.
  void hideRoomWithTimer(Level* level);
  // Finishes any load in progress, then takes everything out of the level.
  // The prototypes stay in their cells, so a reload makes the same objects.
  void flushRoom(Level* level);
  // Flying objects, the delayed hide and the running lockdown.
  void update(float dt);

  bool isLoaded() const { return loadState && loadState->step == 8; }
  bool isUnLoaded() const { return !loadState || loadState->step == 0; }
  // The room beyond each door, in door order (twice for a room behind two doors).
  std::vector<Room*> getConnectedRooms() const;
  // The room beyond door i (no list made: the level asks every frame).
  Room* getConnectedRoom(std::size_t i) const;
  bool hasDoorTo(const Room* other) const;
  void removeLoadedLevelObject(LevelObjectPrototype* prototype);

  // Claiming order; the first cell is where painting started.
  std::vector<TileCell*> cells;
  // Every door touching the room, not owned.
  std::vector<Door*> doors;
  // Largest rectangle inside the room, in cells: x first column, y first row.
  vexlo::Rect rect;
  BuildingFloor* floor = nullptr;
  // Made by the level when the room first loads (a Room_stairDecorator for a
  // stair room). Only the room holds it; the shared pointer lets generation
  // destroy it without knowing the class.
  std::shared_ptr<RoomDecorator> decorator;
  std::unique_ptr<Architect> architect;
  std::unique_ptr<RoomLoadState> loadState;
  std::vector<FlyingObject*> flyingObjects;

  Event<void()> onPlayerEnterRoom;
  Event<void()> onPlayerLeaveRoom;
  Event<void()> onBackWallHidden;
  Event<void()> onBackWallShown;

  bool hideTimerActive = false;
  float hideTimer = 0.0f;
  // Between showRoom and the next hideRoom or flushRoom. What is added to a
  // room that is not shown (shadows, blood) starts hidden with it.
  bool shown = false;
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

 protected:
  // Marks the door tiles of every door and watches them; `ownEvents` is
  // false for stairs, which fire none of the room's own events.
  void setupDoorTiles(Level* level, bool ownEvents);
  void onDoorTileEnter(Level* level, Tile* doorTile, Tile* from, bool ownEvents);
  void onDoorTileExit(Level* level, Tile* doorTile, Tile* to, bool ownEvents);
  // The live objects of the cell's prototypes, hidden (Level::makeLiveObject).
  void loadCellObjects(Level* level, TileCell* cell);
  // Takes the objects and the nine tiles of every cell out of the level.
  void removeCellContents(Level* level);
  // The decorator, made on first use.
  RoomDecorator& dress();
  // What showRoom and hideRoom do for every room.
  void setContentsVisible(Level* level, bool visible);
};
