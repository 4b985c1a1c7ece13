#pragma once
// A small hand-built floor for actor tests: room A is 10 x 8 tiles from the
// origin, room B 3 x 8 tiles to its right (no wall between them, so only the
// room check separates them). No scene: layers sit at the origin, so touch
// locations are world coordinates.
#include <memory>
#include <vector>

#include "game/actors/player/Player.h"
#include "game/actors/zombies/Zombie.h"
#include "game/building/rooms/Room.h"
#include "game/collision/CollisionShapeRectangle.h"
#include "game/core/GameEngine.h"
#include "game/core/GameTouch.h"
#include "game/extensions/VexloParticleSystemQuad.h"
#include "game/level/Level.h"
#include "game/level/LevelContext.h"
#include "game/level/TileFloor.h"
#include "game/objects/GameParticleSystem.h"
#include "game/objects/GameSprite.h"

class ActorWorld : public LevelContext {
 public:
  ActorWorld() {
    level.init(this, 5, 1);
    for (int col = 0; col < 13; ++col) {
      for (int row = 0; row < 8; ++row) {
        auto* tile = new TileFloor("");
        tile->init(col, row, &level);
        tile->room = col < 10 ? &roomA : &roomB;
      }
    }
  }
  ~ActorWorld() override = default;

  void init() override {}
  void update(float) override {}
  vexlo::Vec2f getPlayerPos() override { return player ? player->getPosition() : playerPos; }
  Tile* getPlayerTile() override { return player ? player->currentTile : level.getTileAt(playerPos); }

  Player* addPlayer(vexlo::Vec2f p) {
    player = new Player();
    player->init(&level, p, nullptr);
    return player;
  }
  Zombie* addZombie(Zombie::ZombieType type, vexlo::Vec2f p) {
    Zombie* z = Zombie::makeZombie(type);
    z->init(&level, p, nullptr);
    z->active = true;
    return z;
  }

  // Frames of 1/60 s: the player, every live zombie, the object tree (as the
  // scene would update it: sprites, effects), then the bin.
  void step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) {
      if (player) player->update(dt);
      const std::vector<Zombie*> zombies = level.zombies;
      for (Zombie* z : zombies) z->update(dt);
      // Off stage the engine does not step particles; the game's scene does.
      for (Zombie* z : zombies) {
        for (int c = 0; c < z->sprite->childCount(); ++c)
          if (auto ps = std::dynamic_pointer_cast<vexlo::GameParticleSystem>(z->sprite->getChild(c)))
            ps->getSystem()->step(dt);
      }
      level.objectsLayer->update(dt);
      level.overlayLayer->update(dt);
      level.flushRecycleBin();
    }
  }

  static vexlo::GameTouch touchAt(vexlo::Vec2f p, int id = 0) {
    vexlo::GameTouch t;
    t.id = id;
    t.startLocation = p;
    t.previousLocation = p;
    t.location = p;
    return t;
  }
  void down(vexlo::Vec2f p) { vexlo::GameEngine::instance()->onTouchBegan(touchAt(p)); }
  void move(vexlo::Vec2f p) { vexlo::GameEngine::instance()->onTouchMoved(touchAt(p)); }
  void up(vexlo::Vec2f p) { vexlo::GameEngine::instance()->onTouchEnded(touchAt(p)); }

  Room roomA;
  Room roomB;
  Level level;
  Player* player = nullptr;
  vexlo::Vec2f playerPos;
};
