// The bot in a sealed room whose last zombie is penned in a corner behind
// goo, where she cannot walk: it still cuts the zombie down, from beside the
// pen, without ever stepping into the goo. The room is the start room of a
// generated building, sealed by hand the way a hazard room seals itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/InputScript.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/actors/zombies/Zombie.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/run/RunMonitor.h"
#include "game/building/Building.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/HazardObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/RoomLoadState.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameTouch.h"
#include "game/run/GameSceneContext.h"
#include "game/gui/GuiMessageManager.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/objects/HazardObject.h"
#include "game/objects/GameSprite.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "tests/game/run/RunStart.h"
#include "tests/game/persistence/ScratchStore.h"

using vexlo::GameEngine;
using vexlo::Vec2f;

namespace {

constexpr unsigned kEngineSeed = 2;
constexpr int kFloors = 6;
// Game time the bot has to cut the zombie down: a few strokes and the
// sword's recharges between them.
constexpr int kFrames = 60 * 30;

class PennedZombie : public ::testing::Test, protected ScratchStore {
 protected:
  void SetUp() override {
    openStore("morvalen-penned");
  }
  void TearDown() override {
    bot.reset();
    monitor.reset();
    context.reset();
    scene.reset();
    closeStore();
  }

  void startRun(int seed) {
    bot.reset();
    monitor.reset();
    context.reset();
    context = startTestRun(scene, seed, kFloors, kEngineSeed);
    level = context->getLevel();
    player = context->getPlayer();
    closeOpeningMessages(*context, [this](int n) { frames(n); });
  }
  // One frame: the bot's touches of the last frame first, as a finger's
  // arrive before the frame they act in.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      std::deque<engine::InputEvent> now;
      now.swap(input);
      for (const engine::InputEvent& e : now) {
        vexlo::GameTouch t;
        t.id = e.id;
        t.location = Vec2f(e.location.x, e.location.y);
        t.previousLocation = held ? last : t.location;
        t.startLocation = held ? first : t.location;
        switch (e.kind) {
          case engine::InputEvent::Kind::TouchDown:
            held = true;
            first = last = t.location;
            t.previousLocation = t.startLocation = t.location;
            GameEngine::instance()->onTouchBegan(t);
            break;
          case engine::InputEvent::Kind::TouchMove:
            last = t.location;
            GameEngine::instance()->onTouchMoved(t);
            break;
          case engine::InputEvent::Kind::TouchUp:
            held = false;
            GameEngine::instance()->onTouchEnded(t);
            break;
          default:
            break;
        }
      }
      GameEngine::instance()->update(1.0f / 60);
      level->flushRecycleBin();
    }
  }
  void startBot() {
    monitor = std::make_unique<autoplay::RunMonitor>();
    bot = std::make_unique<autoplay::AutoPlayer>(*monitor,
                                                 [this](const engine::InputEvent& e) { input.push_back(e); });
  }

  Room* startRoom() const { return level->building->startCell->room; }
  bool inRoom(int col, int row) const {
    const Tile* tile = level->getTile(col, row);
    return tile && tile->room == startRoom();
  }
  bool bare(int col, int row) const {
    const Tile* tile = level->getTile(col, row);
    return tile && tile->room == startRoom() && !tile->door && !tile->cuttable && !tile->blocking &&
           !tile->hazard && level->isPositionValid(tile->getTileGroundPos());
  }
  void goo(Tile* tile) {
    std::unique_ptr<HazardObjectPrototype> prototype =
        HazardObjectPrototype::create(HazardObjectPrototype::Goo);
    auto* object = new HazardObject();
    object->init(level, tile->getTileGroundPos(), prototype.get());
    object->prototype = nullptr;
  }
  // A bare corner tile of the start room whose two neighbours inside the
  // room and the tile between them are bare too, with the room's wall below
  // it (`sy` 1) or above it (-1, its back wall); `sx` is the way into the
  // room from it across.
  Tile* corner(int sy, int& sx) const {
    for (Tile* tile : startRoom()->loadState->tiles)
      for (const int x : {-1, 1}) {
        const int c = tile->col, r = tile->row;
        if (bare(c, r) && bare(c + x, r) && bare(c, r + sy) && bare(c + x, r + sy) && !inRoom(c - x, r) &&
            !inRoom(c, r - sy)) {
          sx = x;
          return tile;
        }
      }
    return nullptr;
  }

  std::shared_ptr<vexlo::GameScene> scene;
  std::shared_ptr<GameSceneContext> context;
  std::unique_ptr<autoplay::RunMonitor> monitor;
  std::unique_ptr<autoplay::AutoPlayer> bot;
  std::deque<engine::InputEvent> input;
  bool held = false;
  Vec2f first, last;
  Level* level = nullptr;
  Player* player = nullptr;
};

TEST_F(PennedZombie, TheBotCutsDownAZombiePennedInACornerOfItsSealedRoomFromBesideThePen) {
  struct Case {
    const char* name;
    int sy;
    Zombie::ZombieType type;
  };
  // Under the back wall a stroke has only the part of the zombie's body
  // below the wall's solid piece to cross; a strong one reaches further and
  // takes fifteen cuts.
  const Case cases[] = {
      {"a normal zombie by the front wall", 1, Zombie::Normal},
      {"a normal zombie under the back wall", -1, Zombie::Normal},
      {"a strong zombie by the front wall", 1, Zombie::Strong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int seed = 1;
    Tile* pen = nullptr;
    int sx = 0;
    for (; seed <= 20 && !pen; ++seed) {
      startRun(seed);
      pen = corner(c.sy, sx);
    }
    ASSERT_NE(pen, nullptr) << "no start room with a bare corner";
    Room* room = startRoom();
    // The pen: goo on the corner's two neighbours and the tile between them,
    // and on every doorway, as a lockdown leaves it.
    goo(level->getTile(pen->col + sx, pen->row));
    goo(level->getTile(pen->col, pen->row + c.sy));
    goo(level->getTile(pen->col + sx, pen->row + c.sy));
    for (Tile* tile : room->loadState->tiles)
      if (tile->door && !tile->hazard) goo(tile);
    for (Zombie* zombie : std::vector<Zombie*>(level->zombies)) level->removeObject(zombie);
    Zombie* zombie = Zombie::makeZombie(c.type);
    zombie->init(level, pen->getTileGroundPos(), nullptr);
    zombie->active = true;
    zombie->sprite->setVisible(true);
    room->lockdownArmed = true;
    room->lockedDown = true;
    ASSERT_EQ(level->getTileAt(player->getPosition())->room, room);
    const float life = context->getPlayerData()->life;

    startBot();
    bool onHazard = false;
    for (int frame = 0; frame < kFrames && level->killCount == 0 && !bot->finished(); ++frame) {
      frames(1);
      onHazard = onHazard || level->getPositionHazard(player->getPosition());
    }
    EXPECT_EQ(level->killCount, 1) << "the zombie penned in at " << pen->col << ", " << pen->row << " (seed "
                                   << seed - 1 << ") is still standing";
    EXPECT_FALSE(onHazard) << "she stepped into the goo";
    EXPECT_EQ(context->getPlayerData()->life, life);
  }
}

}  // namespace
