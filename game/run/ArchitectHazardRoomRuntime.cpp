// The run-time half of ArchitectHazardRoom (declared in
// game/building/architects/ArchitectHazardRoom.h): the lockdown. When the room first
// loads, the level hangs the three handlers on it; the trigger seals the
// doors with goo while zombies are inside, clearing the room releases them.
#include <algorithm>
#include <cstdlib>
#include "engine/base/Rand48.h"

#include "game/actors/zombies/Zombie.h"
#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/architects/ArchitectHazardRoom.h"
#include "game/building/prototypes/HazardObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/core/GameState.h"
#include "game/core/services/GameSoundManager.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/objects/HazardObject.h"
#include "game/objects/GameParticleSystem.h"
#include "game/objects/GameSprite.h"
#include "game/objects/geometry/Color4f.h"

namespace {

// Green drops springing off the goo and falling back onto it.
void gooBurst(vexlo::GameSprite& sprite) {
  auto drops = vexlo::GameParticleSystem::create(15);
  drops->setSourcePosition(vexlo::Vec2f(0, 15));
  drops->setSourcePositionVar(vexlo::Vec2f(10, 10));
  drops->setGravity(vexlo::Vec2f(0, -200));
  drops->setAngle(90);
  drops->setAngleVar(15);
  drops->setTexture("square.png");
  // At 300 drops a second for 0.05 seconds this comes to 15, the same number the system is created
  // for.
  drops->setDuration(0.05f);
  drops->setEmissionRate(300);
  drops->setLife(1.25f);
  drops->setLifeVar(0.25f);
  drops->setSpeed(50);
  drops->setSpeedVar(25);
  drops->setStartSize(7.5f);
  drops->setStartSizeVar(2.5f);
  drops->setEndSize(0);
  // The channels are bytes scaled to 0..1. Start and end colour are the same, so a drop goes by
  // shrinking to size 0, not by fading.
  const vexlo::Color4f green(166 / 255.0f, 221 / 255.0f, 17 / 255.0f, 1);
  drops->setStartColor(green);
  drops->setEndColor(green);
  drops->setAutoRemoveOnFinish(true);
  drops->setBarrier(vexlo::Vec2f(0, -10), vexlo::Vec2f(0, 1), 0.5f);
  sprite.addChild(drops, 1);
  drops->burstParticles(15);
}

}  // namespace

// The trigger token doubles as the mark that the room is already watched, so a second call
// registers nothing twice. The level is kept as a plain pointer and the handlers use it later.
void ArchitectHazardRoom::watchLockdown(Level& level) {
  if (lockdownTriggerToken) return;
  lockdownLevel = &level;
  lockdownTriggerToken = room->onLockdownTrigger.registerObserver([this] { onLockdownTrigger(); });
  clearedToken = room->onCleared.registerObserver([this] { onCleared(); });
  lockdownUpdateToken = room->onLockdownUpdate.registerObserver([this](float dt) { onLockdownUpdate(dt); });
}

void ArchitectHazardRoom::onLockdownTrigger() {
  Level* level = lockdownLevel;
  if (!level || !room->lockdownArmed || room->lockedDown) return;
  // With no zombie inside the room is disarmed instead of sealed, and the check above turns away
  // further triggers while it stays so.
  if (!level->areZombiesInRoom(room)) {
    room->lockdownArmed = false;
    return;
  }
  lockdownState = 1;
  BuildingFloor* floor = room->floor;
  if (vexlo::GameSoundManager* sound = vexlo::GameEngine::instance()->getSoundManager())
    sound->fadeIn_BGM("bgm/lock1", 0.0f, 0.0f, true, 0.7f);
  // enablePreset is given no preset name, so the override is put in place before the call;
  // onCleared likewise clears it before its own.
  floor->colorPresetOverride = "r_hazard_active";
  floor->enablePreset(0.1f);
  room->lockedDown = true;

  for (const Door* door : room->doors) {
    // A door joins two cells; the goo belongs on the one in this room. The next check drops a door
    // whose second cell is absent or in another room too.
    TileCell* cell = door->cellA && door->cellA->room == room ? door->cellA : door->cellB;
    if (!cell || cell->room != room) continue;
    for (const TileCell::Offset& d : cell->getDoorDirs()) {
      // Tile (1, 1) is the middle of a cell, so the offset is shifted by one: dcol 1, drow 0 gives
      // tile (2, 1), at the cell's edge.
      Tile* tile = level->getTileAtCell(cell, d.dcol + 1, d.drow + 1);
      if (!tile || tile->hazard) continue;
      std::unique_ptr<HazardObjectPrototype> goo = HazardObjectPrototype::create(HazardObjectPrototype::Goo);
      auto* object = new HazardObject();
      object->init(level, tile->getTileGroundPos(), goo.get());
      // The prototype dies with goo at the end of this pass, while the object lives on in the
      // level, so the pointer must not stay behind.
      object->prototype = nullptr;
      lockdownHazards.push_back(object);
      // A copy: a zombie that dies leaves the list.
      const std::vector<Zombie*> zombies = level->zombies;
      for (Zombie* zombie : zombies) {
        // A zombie standing where the goo appears dies at once; one that is dead already must not
        // enter its death state again.
        if (zombie->isDead() || level->getTileAt(zombie->getPosition()) != tile) continue;
        zombie->machine.changeState(zombie->deathState);
      }
      if (object->sprite) gooBurst(*object->sprite);
    }
  }
}

void ArchitectHazardRoom::onCleared() {
  BuildingFloor* floor = room->floor;
  if (vexlo::GameSoundManager* sound = vexlo::GameEngine::instance()->getSoundManager()) {
    sound->fadeIn_BGM(floor->bgm, 1.0f, 0.1f, true, floor->bgmVolume);
  }
  floor->colorPresetOverride.clear();
  floor->enablePreset(1.0f);
  lockdownState = 2;
  unlockTimer = 0.5f;
  // The goo stops hurting at once; it only shrinks away from here on.
  for (HazardObject* goo : lockdownHazards) {
    // The tile is freed only if its hazard is still this goo, so another hazard set there
    // meanwhile stays.
    if (goo->tile && goo->tile->hazard == goo) goo->tile->hazard = nullptr;
    goo->tile = nullptr;
  }
}

void ArchitectHazardRoom::onLockdownUpdate(float dt) {
  if (lockdownState == 1) {
    const long n = static_cast<long>(lockdownHazards.size());
    if (n == 0) return;
    // One update in about 180 / n makes a burst: with 4 goos one in 45, so each goo bursts about
    // once in 180 updates. Above 180 goos the division gives 0, and the lower bound of 1 keeps the
    // remainder below defined.
    const long every = std::max(1L, 180 / n);
    if (engine::lrand48() % every != 0) return;
    HazardObject* goo = lockdownHazards[static_cast<std::size_t>(engine::lrand48() % n)];
    if (goo->sprite) gooBurst(*goo->sprite);
    return;
  }
  if (lockdownState != 2) return;
  if (unlockTimer > 0.0f) {
    // The scale is twice the time left: 0.5 seconds give full size, 0.25 give half.
    for (HazardObject* goo : lockdownHazards)
      if (goo->sprite) goo->sprite->setScale(2 * unlockTimer);
    unlockTimer -= dt;
    return;
  }
  room->lockdownArmed = false;
  Level* level = lockdownLevel;
  // Reached on the first update after the timer has run out. The list is emptied afterwards, so
  // later updates find no removed object in it.
  for (HazardObject* goo : lockdownHazards)
    if (level) level->removeObject(goo);
  lockdownHazards.clear();
}
