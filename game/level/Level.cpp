#include "game/level/Level.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Scheduler.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/collision/CollisionManagerObject.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/level/BloodManager.h"
#include "game/level/LevelContext.h"
#include "game/level/PreparedBuilding.h"
#include "game/level/Tile.h"
#include "game/level/interactions/InteractionTarget.h"
#include "game/level/objects/BlockingObject.h"
#include "game/level/objects/CuttableObject.h"
#include "game/level/objects/LevelObject.h"
#include "game/level/objects/WallObject.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"

using vexlo::Vec2f;

Level::Level() = default;

Level::~Level() {
  // Objects and tiles go before the building whose rooms and prototypes they
  // point into; the members below them are destroyed in reverse order anyway.
  zombieDeathToken.reset();
  floorOverlays.clear();
  recycleBin.clear();
  objects.clear();
  tiles.clear();
}

void Level::releaseBuildingLater() {
  if (!building) return;
  // Some ten thousand small blocks a floor: freed in one frame (and the
  // allocator sorting its free lists after them) they would make that frame
  // long. The objects and tiles that point into the building go with the
  // level, before any of it is freed.
  static unsigned serial = 0;
  std::string key = "releaseBuilding" + std::to_string(++serial);
  auto held = std::make_shared<std::unique_ptr<Building>>(std::move(building));
  engine::Scheduler::shared().addCall(
      nullptr, 0.0f, 0.0f, true,
      [held, key](float) {
        std::unique_ptr<Building>& b = *held;
        if (b && !b->floors.empty()) {
          b->floors.pop_back();
          return;
        }
        b.reset();
        engine::Scheduler::shared().removeCall(nullptr, key);
      },
      key);
}

void Level::init(LevelContext* ctx) {
  initWith(ctx, [this] { generateBuilding(); });
}

void Level::init(LevelContext* ctx, int seed, int floorCount) {
  initWith(ctx, [this, seed, floorCount] { generateBuilding(seed, floorCount); });
}

// Both init overloads share this, passing in their own way to generate the building. The layers
// and the collision manager exist before generate runs, the blood manager only after it. Without a
// context or a scene the level is still built, but its layers are attached to nothing.
void Level::initWith(LevelContext* ctx, const std::function<void()>& generate) {
  context = ctx;
  floorLayer = vexlo::GameObject::create();
  floorLayer->setName("Floor");
  floorOverlayLayer = vexlo::GameObject::create();
  floorOverlayLayer->setName("FloorOverlay");
  objectsLayer = vexlo::GameObject::create();
  objectsLayer->setName("Objects");
  overlayLayer = vexlo::GameObject::create();
  overlayLayer->setName("Overlay");
  collisionManager = vexlo::CollisionManagerObject::create();
  generate();
  bloodManager = std::make_unique<BloodManager>(this);
  if (context) {
    if (std::shared_ptr<vexlo::GameScene> scene = context->getGameScene()) {
      scene->addChild(floorLayer, context->floorLayerOrder);
      scene->addChild(floorOverlayLayer, context->floorOverlayLayerOrder);
      scene->addChild(objectsLayer, context->objectsLayerOrder);
      scene->addChild(overlayLayer, context->overlayLayerOrder);
      scene->addChild(collisionManager, 0);
    }
  }
  killCount = 0;
  zombieDeathToken = onZombieDeath.registerObserver([this](Zombie*) { ++killCount; });
}

void Level::generateBuilding() {
  // A new building every run: a clock seed, unless --seed fixed the runs.
  const std::uint32_t seed = vexlo::GameEngine::instance()->getRunSeeds().takeNext();
  engine::logInfo("level", "building seed " + std::to_string(seed));
  building = std::make_unique<Building>();
  // Seeds above 2147483647 turn negative in the cast; 4294967295 becomes -1.
  building->generate(static_cast<int>(seed));
}

void Level::generateBuilding(int seed, int floorCount) {
  // The mission window may have generated it already.
  building = prepared_building::take(static_cast<std::uint32_t>(seed), floorCount);
  if (building) return;
  building = std::make_unique<Building>();
  building->generate(seed, floorCount);
}

void Level::update(float dt) {
  Tile* playerTile = getPlayerTile();
  Room* room = playerTile ? playerTile->room : nullptr;
  if (room) room->update(dt);
  // Runs even when the player has no tile, so blood keeps fading while no room is updated.
  if (bloodManager) bloodManager->update(dt);
  if (!room) return;
  // One entry per door: a neighbour behind two doors is visited twice.
  for (std::size_t i = 0; i < room->doors.size(); ++i) {
    Room* next = room->getConnectedRoom(i);
    if (!next) continue;
    if (next->isLoaded()) {
      next->update(dt);
    } else {
      // One step per door each frame spreads the loading of a neighbour over many frames, where
      // instantShowRoom does it all in one go.
      next->preloadStep(this);
    }
  }
}

Vec2f Level::getPlayerPos() {
  return context ? context->getPlayerPos() : Vec2f();
}

long Level::randomNumber() {
  return context ? context->randomNumber() : engine::lrand48();
}

Tile* Level::getPlayerTile() {
  return context ? context->getPlayerTile() : nullptr;
}

void Level::instantShowRoom(Room* room) {
  if (!room) return;
  while (!room->isLoaded()) room->preloadStep(this);
  room->showRoom(this);
}

void Level::flushDisconnectedRooms(Room* room) {
  if (!room || !room->floor) return;
  const std::vector<Room*> connected = room->getConnectedRooms();
  for (const auto& other : room->floor->rooms) {
    // The room itself is not relied on to be in its own list of connected rooms, so it is skipped
    // by name here.
    if (other.get() == room || other->isUnLoaded()) continue;
    if (std::find(connected.begin(), connected.end(), other.get()) != connected.end()) continue;
    other->flushRoom(this);
  }
}

void Level::flushAllRoomsInFloor(BuildingFloor* floor) {
  if (!floor) return;
  for (const auto& room : floor->rooms) {
    if (!room->isUnLoaded()) room->flushRoom(this);
  }
}

Tile* Level::getTile(int col, int row) const {
  auto it = tiles.find({col, row});
  return it == tiles.end() ? nullptr : it->second.get();
}

void Level::setTile(int col, int row, Tile* tile) {
  std::unique_ptr<Tile>& slot = tiles[{col, row}];
  // Resetting the slot to the pointer it already holds would destroy the tile and leave the slot
  // pointing at freed memory.
  if (slot.get() == tile) return;
  slot.reset(tile);
}

void Level::removeTile(int col, int row) {
  auto it = tiles.find({col, row});
  // Rooms only remove tiles they made; a missing one is a fault elsewhere,
  // not a reason to crash the run.
  if (it == tiles.end()) return;
  // The sprite is reached through the tile, so it has to leave the layer before the erase below
  // destroys the tile.
  if (floorLayer && it->second->sprite) floorLayer->removeChild(it->second->sprite);
  tiles.erase(it);
}

Tile* Level::getTileAtCell(TileCell* cell, int x, int y) const {
  if (!cell) return nullptr;
  // A cell is three tiles wide and high: cell column 2 with x = 1 is tile column 7.
  return getTile(3 * cell->col + x, 3 * cell->row + y);
}

Tile* Level::getNearestTile(Vec2f p) const {
  return getTile(static_cast<int>(p.x / static_cast<float>(tileWidth)),
                 static_cast<int>(p.y / static_cast<float>(tileHeight)));
}

Tile* Level::getTileAt(Vec2f p) const {
  // With tiles 30 wide, x = -10 gives column -1. Plain truncation would give column 0 and find a
  // tile for a point outside it.
  return getTile(static_cast<int>(std::floor(p.x / static_cast<float>(tileWidth))),
                 static_cast<int>(std::floor(p.y / static_cast<float>(tileHeight))));
}

namespace {

// An object's rectangle is kept relative to its tile's ground position.
bool standsOn(const Tile* tile, vexlo::Rect rect, Vec2f p) {
  // The rectangle is passed by value, so the shift does not touch the object's own.
  rect.origin += tile->getTileGroundPos();
  return rect.containsPoint(p);
}

bool uncutFurnitureAt(const Tile* tile, Vec2f p) {
  return tile->cuttable && !tile->cuttable->isCut && standsOn(tile, tile->cuttable->rect, p);
}

}  // namespace

bool Level::isPositionValidForAttack(Vec2f p) const {
  const Tile* tile = getTileAt(p);
  // Where no tile is loaded, neither a walker nor a slash may go.
  if (!tile) return false;
  // These rectangles are compared with p as they are, unlike the furniture's, which standsOn first
  // moves to its tile.
  for (const vexlo::Rect& rect : tile->blockingRects) {
    if (rect.containsPoint(p)) return false;
  }
  return !(tile->blocking && standsOn(tile, tile->blocking->rect, p));
}

bool Level::isPositionValid(Vec2f p) const {
  // Cuttable furniture stops walkers but not a slash, which is what cuts it.
  if (!isPositionValidForAttack(p)) return false;
  // The check above has already refused points without a tile, so the tile passed on here is not
  // null.
  return !uncutFurnitureAt(getTileAt(p), p);
}

HazardObject* Level::getPositionHazard(Vec2f p) const {
  const Tile* tile = getTileAt(p);
  return tile ? tile->hazard : nullptr;
}

Level::AttackData Level::getAttackData(Vec2f p) const {
  const Tile* tile = getTileAt(p);
  // Furniture that is already cut gives an empty result, so a second slash does not hit it again.
  if (!tile || !uncutFurnitureAt(tile, p)) return {};
  return {tile->cuttable};
}

InteractionTarget* Level::getInteractionTarget(Vec2f p) const {
  const Tile* tile = getTileAt(p);
  if (!tile) return nullptr;
  // The object, its prototype and the target may each be missing. The target itself decides
  // whether p is close enough or on the right side, and it is given the player's real point even
  // when asked through the tile behind.
  auto usable = [p](const LevelObject* object) -> InteractionTarget* {
    if (!object || !object->prototype) return nullptr;
    InteractionTarget* target = object->prototype->interactionTarget.get();
    return target && target->isInteractionValid(p) ? target : nullptr;
  };
  // Furniture comes before the wall object, and the player's own tile before the one behind, so
  // the first usable target wins.
  if (InteractionTarget* target = usable(tile->blocking)) return target;
  if (InteractionTarget* target = usable(tile->wallObject)) return target;
  // A player standing in front of furniture is usually on the tile below
  // the one it stands on (its solid part covers the rest of that tile), so
  // the tile behind her is asked the same way.
  const Tile* behind = getTile(tile->col, tile->row + 1);
  if (!behind) return nullptr;
  if (InteractionTarget* target = usable(behind->blocking)) return target;
  return usable(behind->wallObject);
}

bool Level::areZombiesInRoom(Room* room) const {
  return std::any_of(zombieRooms.begin(), zombieRooms.end(), [room](const auto& z) { return z.second == room; });
}

void Level::addObject(LevelObject* object) {
  if (!object) return;
  // From here the level owns the object. It must be added only once, since two entries would both
  // delete it.
  objects.emplace_back(object);
  if (objectsLayer && object->sprite) objectsLayer->addChild(object->sprite, 0);
}

void Level::removeObject(LevelObject* object) {
  if (!object) return;
  // The player derives from LevelObject first, so the addresses agree.
  if (player && static_cast<void*>(object) == static_cast<void*>(player)) {
    player = nullptr;
    playerView = nullptr;
  }
  if (objectsLayer && object->sprite) objectsLayer->removeChild(object->sprite);
  if (object->prototype) {
    if (InteractionTarget* target = object->prototype->interactionTarget.get();
        target && target->owner == object) {
      target->removeBalloon();
      target->owner = nullptr;
    }
    if (object->prototype->instance == object) object->prototype->instance = nullptr;
  }
  // A zombie leaves the list at once, so later code in the frame no longer
  // finds it. Zombies derive from LevelObject alone, so the addresses agree.
  std::erase_if(zombies, [object](Zombie* z) { return static_cast<void*>(z) == static_cast<void*>(object); });
  std::erase_if(zombieRooms, [object](const auto& z) { return z.first == static_cast<const void*>(object); });
  if (auto* cuttable = dynamic_cast<CuttableObject*>(object)) {
    Tile* tile = cuttable->standingTile();
    if (tile && tile->cuttable == cuttable) tile->cuttable = nullptr;
  }
  auto it = std::find_if(objects.begin(), objects.end(),
                         [object](const std::unique_ptr<LevelObject>& o) { return o.get() == object; });
  if (it == objects.end()) return;
  recycleBin.push_back(std::move(*it));
  objects.erase(it);
}

void Level::flushRecycleBin() {
  // Pointers to objects removed since the last flush end here, so call it when no code higher up
  // is still using one.
  recycleBin.clear();
}

void Level::addFloorOverlay(std::shared_ptr<vexlo::GameSprite> sprite, Room* room) {
  if (!sprite) return;
  // Shadows of a room that is loading next door and blood left in a room she
  // has just walked out of would show in the dark around her room.
  if (room && !room->shown) sprite->setVisible(false);
  if (floorOverlayLayer) floorOverlayLayer->addChild(sprite, 0);
  floorOverlays.push_back({std::move(sprite), room});
}

void Level::addFloorOverlay(std::shared_ptr<vexlo::GameSprite> sprite, Vec2f p) {
  const Tile* tile = getNearestTile(p);
  addFloorOverlay(std::move(sprite), tile ? tile->room : nullptr);
}

void Level::removeFloorOverlay(const std::shared_ptr<vexlo::GameSprite>& sprite) {
  if (!sprite) return;
  if (floorOverlayLayer) floorOverlayLayer->removeChild(sprite);
  // The reference must not be to an entry of floorOverlays itself, as erasing moves the entries.
  // The blood manager passes the pointer held by its own mark.
  std::erase_if(floorOverlays, [&sprite](const FloorOverlay& o) { return o.sprite == sprite; });
}

void Level::removeAllFloorOverlays(Room* room) {
  // Marks still waiting for their delay have no overlay yet. Forgetting them first keeps them from
  // appearing after the room has been cleared.
  if (bloodManager) bloodManager->flushSplatters(room);
  // The predicate also takes the sprite off the layer, which works because it is applied exactly
  // once to each entry.
  std::erase_if(floorOverlays, [this, room](const FloorOverlay& o) {
    if (o.room != room) return false;
    if (floorOverlayLayer && o.sprite) floorOverlayLayer->removeChild(o.sprite);
    return true;
  });
}

void Level::setVisibleAllFloorOverlays(Room* room, bool visible) {
  for (FloorOverlay& o : floorOverlays) {
    if (o.room == room && o.sprite) o.sprite->setVisible(visible);
  }
}
