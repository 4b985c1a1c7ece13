#pragma once
// The run-time world of one run: the generated building, the tiles and level
// objects of the rooms loaded so far, the floor overlays (shadows, blood),
// the collision manager and the blood manager, drawn in four layers of the
// game scene. Rooms fill and empty it as they load and are flushed.
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/Event.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class CollisionManagerObject;
class GameObject;
class GameSprite;
}  // namespace vexlo

class BloodManager;
class Building;
class BuildingFloor;
class CuttableObject;
class HazardObject;
class InteractionTarget;
class LevelContext;
class LevelObject;
class LevelObjectPrototype;
class LevelPlayer;
class Player;
class Room;
class Tile;
class TileCell;
class Zombie;

class Level {
 public:
  // A picture on the floor under the objects, belonging to one room.
  struct FloorOverlay {
    std::shared_ptr<vexlo::GameSprite> sprite;
    Room* room = nullptr;
  };
  struct AttackData {
    CuttableObject* cuttable = nullptr;
  };

  Level();
  ~Level();
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  // Layers, collision manager, a freshly generated building, the blood
  // manager; the layers join the context's scene. Called once.
  void init(LevelContext* context);
  // The same with a building of the given seed and floor count.
  void init(LevelContext* context, int seed, int floorCount);
  // A new building from the clock, so every run differs.
  void generateBuilding();
  // For a level about to be destroyed in the middle of a frame (the run is
  // left): its building is freed a floor a frame from the next frame on,
  // instead of all at once with the level. The level keeps no building.
  void releaseBuildingLater();
  // The same, from a given seed and floor count (tests, test scenes).
  void generateBuilding(int seed, int floorCount);
  // The player's room, the blood, then each neighbour behind a door: updated
  // when loaded, otherwise loaded one step further.
  void update(float dt);

  vexlo::Vec2f getPlayerPos();
  // A draw from the run's random numbers (LevelContext::randomNumber); a
  // level without a context draws from the same sequence.
  long randomNumber();
  Tile* getPlayerTile();

  // Loads the room completely, then shows it.
  void instantShowRoom(Room* room);
  // Flushes the loaded rooms of the floor that are neither `room` nor behind one of its doors.
  void flushDisconnectedRooms(Room* room);
  void flushAllRoomsInFloor(BuildingFloor* floor);

  Tile* getTile(int col, int row) const;
  Tile* getTile(std::pair<int, int> key) const { return getTile(key.first, key.second); }
  // Takes ownership; a tile stored under the key before is destroyed (its
  // sprite stays on the floor layer).
  void setTile(int col, int row, Tile* tile);
  // Takes the tile's sprite off the floor layer and destroys the tile.
  void removeTile(int col, int row);
  Tile* getTileAtCell(TileCell* cell, int x, int y) const;
  // Truncates toward zero; every other point query floors.
  Tile* getNearestTile(vexlo::Vec2f p) const;
  // The tile under p by floor division, or null.
  Tile* getTileAt(vexlo::Vec2f p) const;

  // Whether a walker may stand at p.
  bool isPositionValid(vexlo::Vec2f p) const;
  // Whether a slash may pass through p (furniture that can be cut does not stop it).
  bool isPositionValidForAttack(vexlo::Vec2f p) const;
  HazardObject* getPositionHazard(vexlo::Vec2f p) const;
  AttackData getAttackData(vexlo::Vec2f p) const;
  // The usable target of the furniture on the tile under p, then of its wall
  // object, when a player at p may use it; null otherwise.
  InteractionTarget* getInteractionTarget(vexlo::Vec2f p) const;
  // Whether a zombie made in `room` is still alive.
  bool areZombiesInRoom(Room* room) const;

  // Called by LevelObject::init only: the level takes ownership.
  void addObject(LevelObject* object);
  // Detaches the object; it is destroyed at the next flushRecycleBin.
  void removeObject(LevelObject* object);
  void flushRecycleBin();

  void addFloorOverlay(std::shared_ptr<vexlo::GameSprite> sprite, Room* room);
  // With the room of the tile under p, which must be loaded.
  void addFloorOverlay(std::shared_ptr<vexlo::GameSprite> sprite, vexlo::Vec2f p);
  void removeFloorOverlay(const std::shared_ptr<vexlo::GameSprite>& sprite);
  // The room's blood first, then every overlay of the room.
  void removeAllFloorOverlays(Room* room);
  void setVisibleAllFloorOverlays(Room* room, bool visible);

  std::shared_ptr<vexlo::GameObject> floorLayer;
  std::shared_ptr<vexlo::GameObject> floorOverlayLayer;
  std::shared_ptr<vexlo::GameObject> objectsLayer;
  std::shared_ptr<vexlo::GameObject> overlayLayer;
  std::shared_ptr<vexlo::CollisionManagerObject> collisionManager;
  LevelContext* context = nullptr;
  std::unique_ptr<Building> building;
  std::unique_ptr<BloodManager> bloodManager;
  int tileWidth = 30;
  int tileHeight = 30;
  std::map<std::pair<int, int>, std::unique_ptr<Tile>> tiles;
  std::vector<std::unique_ptr<LevelObject>> objects;
  // Every zombie made and not yet removed, in creation order.
  std::vector<Zombie*> zombies;
  // The player among the objects (set by her init), so per-frame checks
  // need not search for her.
  Player* player = nullptr;
  // The same player as the world asks her (where, dashing, the slash).
  LevelPlayer* playerView = nullptr;
  // The room each zombie of `zombies` was made in, in the same order.
  std::vector<std::pair<const void*, Room*>> zombieRooms;
  std::vector<std::unique_ptr<LevelObject>> recycleBin;
  std::vector<FloorOverlay> floorOverlays;
  // Makes the (not yet initialised) live object for a prototype of a kind
  // this library does not know itself, such as a zombie; null skips the
  // prototype. Set by the screen that plays the level; rooms call it as
  // they load their cells.
  std::function<LevelObject*(LevelObjectPrototype*)> makeLiveObject;
  Event<void(Zombie*)> onZombieDeath;
  std::shared_ptr<void> zombieDeathToken;
  int killCount = 0;

 private:
  void initWith(LevelContext* context, const std::function<void()>& generate);
};
