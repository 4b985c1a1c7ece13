// Every doorway of the start room can be reached and slashed through with
// the screen as a player has it: the tutorial box over the bottom of the
// stage takes the taps on it, so she is walked one tile at a time by taps
// next to her, and the stroke that cuts a doorway's roadblock starts on her
// and may run on under the box. Everything goes through the engine's own
// touch dispatch, on many buildings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Paths.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/actors/player/Player.h"
#include "game/building/Building.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/RoomLoadState.h"
#include "game/core/GameApp.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/run/GameSceneContext.h"
#include "game/gui/GuiMessageManager.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/objects/CuttableObject.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "tests/game/persistence/ScratchStore.h"

using vexlo::GameEngine;
using vexlo::Vec2f;

namespace {

constexpr int kFloors = 6;
constexpr int kSeeds = 40;

using Key = std::pair<int, int>;

class StartRoomDoorways : public ::testing::Test, protected ScratchStore {
 protected:
  void SetUp() override {
    engine::Director::instance().reset();
    GameEngine::destroyInstance();
    engine::paths::setAssetsDir(MORVALEN_BUILD_DIR "/assets");
    openStore("morvalen-start-doorways");
    GameEngine* game = GameEngine::instance();
    // The launch refuses to go on without the sheet, its frames and the font;
    // the first run starts with it.
    scene = vexlo::GameScene::create();
    context = std::make_shared<GameSceneContext>(1, kFloors);
    scene->setGameContext(context);
    game->launchCallback = [game, this] { game->changeScene(scene); };
    app = std::make_unique<GameApp>();
    ASSERT_TRUE(app->onLaunch());
    frames(5);
  }
  void TearDown() override {
    engine::EventDispatcher::shared().clear();
    engine::Director::instance().reset();
    context.reset();
    scene.reset();
    app.reset();
    closeStore();
    GameEngine::destroyInstance();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().runFrame(1.0f / 60);
  }
  // A new run of the seed, as "START" makes one, played past its opening messages.
  void startRun(int seed) {
    scene = vexlo::GameScene::create();
    context = std::make_shared<GameSceneContext>(seed, kFloors);
    scene->setGameContext(context);
    GameEngine::instance()->changeScene(scene);
    frames(45);
    while (context->getMessageManager() && !context->getMessageManager()->isEmpty()) {
      context->getMessageManager()->popMessage();
      frames(2);
    }
    frames(20);
  }
  Level* level() { return context->getLevel(); }
  Player* player() { return context->getPlayer(); }
  Room* startRoom() { return level()->building->startCell->room; }

  // Where a world point is on the stage, as a finger touches it.
  engine::Vec2 stage(Vec2f world) {
    const Vec2f p = level()->objectsLayer->convertToWorldCoordinates(world);
    return {p.x, p.y};
  }
  void tap(Vec2f world) {
    auto& input = engine::EventDispatcher::shared();
    input.touchBegan(0, stage(world));
    frames(1);
    input.touchEnded(0, stage(world));
  }
  bool onHer(Vec2f world) {
    const Vec2f d = world - player()->getPosition();
    return std::abs(d.x) <= 19 && d.y >= -9 && d.y <= 33;
  }

  bool walkable(const Tile* t) { return t && level()->isPositionValid(t->getTileGroundPos()); }
  bool cuttable(const Tile* t) { return t && t->cuttable && !t->cuttable->isCut; }

  // The next step toward `goal` through `rooms`, as a finger gives it: a tap
  // on a tile next to her (for the tile above, higher up: a tap just above
  // her lands on her and would start a stroke), one tile up and aside, or two
  // tiles up; or a stroke through furniture (or a roadblock) in the way. Null
  // when there is no way.
  struct Step {
    Tile* to = nullptr;
    bool cut = false;
  };
  Step nextStep(Tile* from, Tile* goal, const std::vector<Room*>& rooms) {
    auto inRooms = [&](const Tile* t) {
      if (!t) return false;
      for (const Room* r : rooms)
        if (t->room == r) return true;
      return false;
    };
    auto at = [&](int c, int r) { return level()->getTile(c, r); };
    // Neighbouring tiles of two rooms meet only through a doorway.
    auto open = [&](const Tile* a, const Tile* b) {
      if (!inRooms(a) || !inRooms(b)) return false;
      if (a->room == b->room) return true;
      auto leadsTo = [](const Tile* t, const Tile* u) {
        return t->door && t->col + t->doorDir.dx == u->col && t->row + t->doorDir.dy == u->row;
      };
      return leadsTo(a, b) || leadsTo(b, a);
    };
    struct Move {
      int dc, dr;
      std::vector<std::vector<Key>> routes;  // the tiles passed on the way, each way round a corner
    };
    const Move walks[] = {{-1, 0, {{}}},
                          {1, 0, {{}}},
                          {0, -1, {{}}},
                          {-1, 1, {{{-1, 0}}, {{0, 1}}}},
                          {1, 1, {{{1, 0}}, {{0, 1}}}},
                          {0, 2, {{{0, 1}}}},
                          {0, 1, {{}}}};
    const Key cuts[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // Dijkstra over tiles: a walk costs 1, a stroke 3.
    std::map<Key, int> cost;
    std::map<Key, std::pair<Key, bool>> cameFrom;
    std::multimap<int, Tile*> queue{{0, from}};
    cost[{from->col, from->row}] = 0;
    while (!queue.empty()) {
      auto [c, t] = *queue.begin();
      queue.erase(queue.begin());
      if (c > cost[{t->col, t->row}]) continue;
      if (t == goal) break;
      auto reach = [&](Tile* n, int step, bool cut) {
        const Key k{n->col, n->row};
        if (cost.count(k) && cost[k] <= c + step) return;
        cost[k] = c + step;
        cameFrom[k] = {{t->col, t->row}, cut};
        queue.insert({c + step, n});
      };
      // A tile with furniture on it is walked on once the stroke has cut it.
      for (const Move& m : walks) {
        Tile* n = at(t->col + m.dc, t->row + m.dr);
        if (!n || !walkable(n)) continue;
        // (The tiles passed on the way must be free as they are.)
        bool clear = true;
        for (const auto& route : m.routes) {
          const Tile* last = t;
          for (const Key& k : route) {
            const Tile* mid = at(t->col + k.first, t->row + k.second);
            clear = clear && mid && walkable(mid) && open(last, mid);
            if (!clear) break;
            last = mid;
          }
          clear = clear && open(last, n);
        }
        if (clear) reach(n, 1, false);
      }
      for (const Key& d : cuts) {
        Tile* n = at(t->col + d.first, t->row + d.second);
        if (cuttable(n) && open(t, n)) reach(n, 3, true);
      }
    }
    if (!cameFrom.count({goal->col, goal->row})) return {};
    Key k{goal->col, goal->row};
    while (cameFrom[k].first != Key{from->col, from->row}) k = cameFrom[k].first;
    return {at(k.first, k.second), cameFrom[k].second};
  }

  // Taps and strokes her to `goal` (or into `arrival`: her first steps out of
  // the start room open a message, which stops her); false, with the reason,
  // when a step does not bring her on.
  bool travel(Tile* goal, const std::vector<Room*>& rooms, const Room* arrival, std::string* why) {
    bool recentred = false;
    for (int moves = 0; moves < 60; ++moves) {
      Tile* here = player()->currentTile;
      if (here == goal || (arrival && here->room == arrival)) return true;
      const Step step = nextStep(here, goal, rooms);
      if (!step.to) {
        *why = "no way on from (" + std::to_string(here->col) + ", " + std::to_string(here->row) + ")";
        for (int dr = 6; dr >= -6; --dr) {
          std::string line;
          for (int dc = -6; dc <= 6; ++dc) {
            Tile* t = level()->getTile(here->col + dc, here->row + dr);
            line += !t ? " " : t == here ? "@" : t == goal ? "G" : t->room != here->room ? (t->room == goal->room ? "g" : "o") : cuttable(t) ? "c" : !walkable(t) ? "#" : t->door ? "d" : ".";
          }
          *why += "\n" + line;
        }
        return false;
      }
      const Vec2f target = step.to->getTileGroundPos();
      if (step.cut) {
        const Vec2f through = (target - here->getTileGroundPos()).getNormalized();
        const Vec2f end = target + through * 20.0f;
        strokeEnds.push_back(stage(end));
        stroke(end);
        if (cuttable(step.to)) {
          *why = "a stroke left the furniture at (" + std::to_string(step.to->col) + ", " +
                 std::to_string(step.to->row) + ") standing";
          return false;
        }
        continue;
      }
      const bool up = step.to->row == here->row + 1 && step.to->col == here->col;
      const bool throughDoorway = step.to->room != here->room;
      if ((up || throughDoorway || onHer(target)) && !recentred &&
          player()->getPosition().distance(here->getTileGroundPos()) > 2) {
        recentred = true;
        // Off the middle of her tile after a stroke: a step aside (or down)
        // and back first (a doorway in a top or bottom wall is only a few
        // pixels wide for her feet, and a tap just above her lands on her).
        bool stepped = false;
        for (const Key& d : {Key{-1, 0}, Key{1, 0}, Key{0, -1}}) {
          Tile* side = level()->getTile(here->col + d.first, here->row + d.second);
          if (side && side->room == here->room && walkable(side) && !onHer(side->getTileGroundPos())) {
            stepped = walkTo(side->getTileGroundPos()) && walkTo(here->getTileGroundPos());
            break;
          }
        }
        if (stepped) continue;
      }
      recentred = false;
      if (up) {
        // One tile up: a tap just above her would land on her, so the finger
        // goes higher and she walks on into (or past) the tile.
        tap(target + Vec2f(0, 25));
        for (int i = 0; i < 90 && player()->currentTile == here; ++i) frames(1);
        frames(30);
        if (player()->currentTile == here && !(arrival && player()->currentTile->room == arrival)) {
          *why = "a tap above her at (" + std::to_string(int(target.x)) + ", " + std::to_string(int(target.y) + 25) +
                 ") left her at (" + std::to_string(int(player()->getPosition().x)) + ", " +
                 std::to_string(int(player()->getPosition().y)) + ")";
          return false;
        }
        continue;
      }
      if (!walkTo(target) && !(arrival && player()->currentTile->room == arrival)) {
        *why = "a tap at (" + std::to_string(int(target.x)) + ", " + std::to_string(int(target.y)) +
               ") left her at (" + std::to_string(int(player()->getPosition().x)) + ", " +
               std::to_string(int(player()->getPosition().y)) + ")";
        return false;
      }
    }
    *why = "too many steps";
    return false;
  }
  bool walkTo(Vec2f target) {
    tap(target);
    for (int i = 0; i < 90 && player()->getPosition().distance(target) > 3; ++i) frames(1);
    frames(2);
    return player()->getPosition().distance(target) <= 3;
  }
  // A stroke that starts on her and runs from her feet through `to`, a move
  // every few pixels, as a finger draws it (drawn higher up, along her body,
  // it would start inside the wall behind her in the top row of a room).
  void stroke(Vec2f to) {
    auto& input = engine::EventDispatcher::shared();
    // A finger waits for the sword's power to come back between strokes.
    for (int i = 0; i < 600 && !player()->canEnterDrawState(); ++i) frames(1);
    const Vec2f feet = player()->getPosition();
    input.touchBegan(0, stage(feet + Vec2f(0, 12)));
    frames(1);
    const float length = feet.distance(to);
    const Vec2f step = (to - feet).getNormalized();
    for (float d = 6; d < length; d += 6) {
      input.touchMoved(0, stage(feet + step * d));
      frames(1);
    }
    input.touchMoved(0, stage(to));
    frames(1);
    input.touchEnded(0, stage(to));
    frames(60);
  }

  std::unique_ptr<GameApp> app;
  std::shared_ptr<vexlo::GameScene> scene;
  std::shared_ptr<GameSceneContext> context;
  std::vector<engine::Vec2> strokeEnds;  // on the stage
};

TEST_F(StartRoomDoorways, EachIsReachedAndSlashedThroughPastTheTutorialBox) {
  int doorways = 0, roadblocks = 0, strokesUnderTheBox = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    startRun(seed);
    std::vector<Key> doors;
    for (Tile* t : startRoom()->loadState->tiles)
      if (t->door) doors.push_back({t->col, t->row});
    for (const Key& door : doors) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", doorway (" + std::to_string(door.first) + ", " +
                   std::to_string(door.second) + ")");
      startRun(seed);
      Tile* doorway = level()->getTile(door.first, door.second);
      ASSERT_NE(doorway, nullptr);
      ++doorways;
      roadblocks += cuttable(doorway);
      Room* beyond = doorway->doorRoom;
      // The room beyond loads a step a frame while she is next to it.
      auto beyondTile = [&] {
        return level()->getTile(door.first + doorway->doorDir.dx, door.second + doorway->doorDir.dy);
      };
      for (int i = 0; i < 600 && !beyondTile(); ++i) frames(1);
      Tile* past = beyondTile();
      ASSERT_NE(past, nullptr);
      strokeEnds.clear();
      std::string why;
      EXPECT_TRUE(travel(past, {startRoom(), beyond}, beyond, &why)) << why;
      EXPECT_FALSE(cuttable(doorway)) << "the roadblock stands";
      EXPECT_EQ(player()->currentTile->room, beyond);
      // The box: 80% of the stage's width, centred, from 20 up to 30% of its height.
      for (const engine::Vec2& p : strokeEnds)
        strokesUnderTheBox += p.x > 24 && p.x < 216 && p.y > 20 && p.y < 20 + 350 * 0.3f;
    }
  }
  EXPECT_GT(doorways, kSeeds);
  EXPECT_GT(roadblocks, kSeeds);
  // Strokes that end under the box still cut: the touch began on her.
  EXPECT_GT(strokesUnderTheBox, kSeeds / 4);
  std::printf("%d doorways of %d start rooms, %d with a roadblock; %d strokes ended under the box\n", doorways,
              kSeeds, roadblocks, strokesUnderTheBox);
}

}  // namespace
