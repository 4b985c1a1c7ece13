/*
 * Runs the player, zombies, camera and HUD on a generated building without the run's own context.
 * init builds them in dependency order: level, table, start room, player, her data, zombies,
 * camera, HUD. update then drives them each frame and reports floor changes to the top HUD itself.
 * If init stops early, player stays null, and the other methods check for that.
 */
#include "app/scenes/PlayerTestContext.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/actors/zombies/Zombie.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/grading/GameColorManager.h"
#include "game/gui/hud/BottomHud.h"
#include "game/gui/hud/TopHud.h"
#include "game/level/Tile.h"
#include "game/objects/GameSprite.h"

using vexlo::Vec2f;

PlayerTestContext::PlayerTestContext(int buildingSeed, int floors) : seed(buildingSeed), floorCount(floors) {}

// Defined here because the header only forward-declares PlayerData, TopHud and BottomHud, and
// unique_ptr needs the complete types to delete them.
PlayerTestContext::~PlayerTestContext() = default;

void PlayerTestContext::init() {
  std::shared_ptr<vexlo::GameScene> scene = getGameScene();
  if (!scene) return;
  scene->setBackgroundGradient(4, 4, 10, 4, 4, 10);
  level.init(this, seed, floorCount);
  // The zombies waiting in the cells come to life as their rooms load.
  level.makeLiveObject = [](LevelObjectPrototype* prototype) -> LevelObject* {
    // Only zombie prototypes are turned into live objects here; for the others the null result
    // says that none was made.
    if (auto* zombie = dynamic_cast<ZombiePrototype*>(prototype))
      return Zombie::makeZombie(zombie->zombieType);
    return nullptr;
  };
  Building* building = level.building.get();
  if (!building || !building->startCell) {
    engine::logWarning("player", "the test building has no start room");
    return;
  }
  TileCell* start = building->startCell;
  // Before the room is shown, so the table is already in its cell when the room loads.
  placeTable(start);
  level.instantShowRoom(start->room);
  Tile* tile = level.getTileAtCell(start, 1, 1);
  // A cell is 90 units wide with 3 by 3 tiles of 30, so tile (1, 1) is the middle one. The
  // fallback computes the same middle: column 2 gives 90 * 2 + 45 = 225.
  const Vec2f position =
      tile ? tile->getTileGroundPos() : Vec2f(90.0f * start->col + 45, 90.0f * start->row + 45);

  player = new Player();
  player->init(&level, position, nullptr);
  playerData = std::make_unique<PlayerData>();
  playerData->init();
  playerData->connectZombieDeath(&level);
  player->playerData = playerData.get();

  // Two zombies in her room, on the tiles farthest from her.
  std::vector<Tile*> roomTiles;
  for (const auto& [key, t] : level.tiles)
    if (t && t->room == start->room && level.isPositionValid(t->getTileGroundPos()))
      roomTiles.push_back(t.get());
  // Farthest first; squared distances give the same order without a square root.
  std::sort(roomTiles.begin(), roomTiles.end(), [&](Tile* a, Tile* b) {
    return a->getTileGroundPos().distanceSquared(position) > b->getTileGroundPos().distanceSquared(position);
  });
  const Zombie::ZombieType kinds[] = {Zombie::Normal, Zombie::Fast};
  for (std::size_t i = 0; i < 2 && i < roomTiles.size(); ++i) {
    Zombie* zombie = Zombie::makeZombie(kinds[i]);
    // Takes entries 0 and 3 of the sorted list, to keep the two apart. With three tiles or fewer,
    // 3 is out of range and the second zombie takes entry 1.
    zombie->init(&level, roomTiles[i * 3 < roomTiles.size() ? i * 3 : i]->getTileGroundPos(), nullptr);
    // update skips zombies that are not active.
    zombie->active = true;
  }
  engine::logInfo("player", "seed " + std::to_string(seed) + ", start cell (" + std::to_string(start->col) +
                                ", " + std::to_string(start->row) + "), " +
                                std::to_string(level.zombies.size()) + " zombies");
  camera.init(&level, position, {});

  playerData->inventory->addItem(PlayerItem::create(PlayerItem::MedKit));
  playerData->inventory->addItem(PlayerItem::create(PlayerItem::SchoolBurger));
  topHud = std::make_unique<vexlo::plugin_Morvalen::TopHud>();
  topHud->init(5);
  // Connected before the first update, which sends the first floor number.
  topHud->connectFloorChange(onFloorChange);
  topHud->connectPlayerData(playerData.get());
  topHud->connectPlayer(player);
  bottomHud = std::make_unique<vexlo::plugin_Morvalen::BottomHud>();
  bottomHud->init(5);
  bottomHud->connectPlayerData(playerData.get());
  bottomHud->hideLevel = 0;
  bottomHud->savedHideLevel = 0;
  bottomHud->updateButtons();
}

void PlayerTestContext::placeTable(TileCell* start) {
  // Where the stroke of the scene's input script passes: a little below and
  // to the left of where her first run ends, in her room.
  const Vec2f ground(90.0f * start->col + 45, 90.0f * start->row + 45);
  const Vec2f spot = ground + kTableOffset;
  // floor, not a plain cast, which rounds towards zero. In row 0 the spot's y is 45 - 56 = -11:
  // floor gives -1, which is rejected below, while a cast would give row 0.
  const int col = static_cast<int>(std::floor(spot.x / 30));
  const int row = static_cast<int>(std::floor(spot.y / 30));
  BuildingFloor* floor = start->room ? start->room->floor : nullptr;
  if (!floor || col < 0 || row < 0 || col / 3 >= floor->width || row / 3 >= floor->height) return;
  // Tile indices split into a cell and a place inside it: tile column 9 is column 0 of cell 3. The
  // spot may lie in a neighbour cell, so the room is compared next, and a taken place means no
  // table.
  TileCell* cell = floor->getTileCell(col / 3, row / 3);
  if (!cell || cell->room != start->room || !cell->isPositionFree(col % 3, row % 3)) return;
  cell->addLevelObject(CuttableObjectPrototype::create(CuttableObjectPrototype::ClassRoomTable), col % 3,
                       row % 3);
}

Vec2f PlayerTestContext::getPlayerPos() {
  return player ? player->getPosition() : Vec2f();
}

Tile* PlayerTestContext::getPlayerTile() {
  return player ? player->currentTile : nullptr;
}

void PlayerTestContext::update(float dt) {
  if (!player) return;
  vexlo::GameColorManager* colors = vexlo::GameEngine::instance()->getColorManager();
  // Tried again each frame until the presets are loaded and she stands on a tile whose room has a
  // floor; presetShown then keeps the fade from restarting.
  if (!presetShown && colors && colors->isLoadReady() && player->currentTile && player->currentTile->room &&
      player->currentTile->room->floor) {
    presetShown = true;
    player->currentTile->room->floor->enablePreset(0.5f);
  }
  level.update(dt);
  player->update(dt);
  playerData->update(dt);
  if (topHud) {
    const Tile* tile = player->currentTile;
    const int floor = tile && tile->room && tile->room->floor ? tile->room->floor->index : 0;
    // shownFloor starts at -1, so the first frame always reports a floor, even floor 0.
    if (floor != shownFloor) {
      shownFloor = floor;
      onFloorChange(floor);
    }
    topHud->update(dt);
  }
  // A copy: a zombie that dies leaves the list.
  const std::vector<Zombie*> zombies = level.zombies;
  for (Zombie* zombie : zombies)
    if (zombie->active) zombie->update(dt);
  // During the attack the target keeps its last value, so the camera settles there instead of
  // chasing her dash.
  if (!player->isInState("attackState")) camera.target = player->getPosition();
  camera.update(dt);
  if (bottomHud) bottomHud->update(dt);
  // Last in the frame, when nothing here goes through the copied zombie list any more.
  level.flushRecycleBin();
}
