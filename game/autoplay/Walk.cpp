// The bot's walk: from the distance field (the route's, or a detour's) and a
// search over the loaded tiles of her floor, the tile to make for and the
// farthest point of the way there she can run to in a straight line; on
// the way, furniture is cut, and in a sealed room the zombies are gone for.
#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "game/actors/player/Player.h"
#include "game/actors/zombies/Zombie.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/BotTuning.h"
#include "game/autoplay/WalkPlan.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/rooms/Room.h"
#include "game/level/Camera.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/TileStairs.h"
#include "game/run/GameSceneContext.h"

using vexlo::Vec2f;

namespace autoplay {

void AutoPlayer::walk(GameSceneContext& game, Level& level, Player& player) {
  if (player.isRunning() && fingers_.sinceTap() < 45) return;
  if (player.isCoolingDown()) return;
  Tile* start = player.currentTile;
  if (!start || !start->room || !start->room->floor || !level.building) return;
  WalkPlan plan;
  planWalk(level, player, start, plan);
  if (playDetourGoal(level, player, plan)) return;
  const Tile* best = plan.search.best;
  if (plan.detouring && plan.search.bestScore != -1 && (!best || best == start)) {
    stallDetour(level, player, start);
    return;
  }
  trapped_.clear();
  if ((!best || best == start || start->room->lockedDown) && playShutIn(level, player, plan)) return;
  best = plan.search.best;
  if ((!best || best == start) && start->room->lockedDown) {
    waitSealed(level, player, plan);
    return;
  }
  if (!best || best == start) {
    nowhereToGo(level, player, plan);
    return;
  }
  followPath(game, level, player, plan);
}

void AutoPlayer::planWalk(Level& level, Player& player, Tile* start, WalkPlan& plan) {
  plan.start = start;
  plan.floor = start->room->floor->index;
  plan.topFloor = static_cast<int>(level.building->floors.size()) - 1;
  plan.field = &nav_.routeField(*level.building);
  plan.detouring = findDetour(level, start, plan.detour) != nullptr;
  if (plan.detouring) plan.field = &plan.detour;
  plan.score = [this, &level, &plan](const Tile* tile) {
    if (isGoal(level, tile, plan.topFloor)) return -1;
    return Navigation::cellScore(*plan.field, plan.floor, tile);
  };
  goalPoints_.clear();
  plan.search = nav_.search(level, player, start, plan.score);
  plan.found = plan.search.best;
}

bool AutoPlayer::playShutIn(Level& level, Player& player, WalkPlan& plan) {
  // Shut in (a hazard room seals itself until its zombies are dead): go for
  // the zombies of her room she can reach; the ones penned in where she
  // cannot walk are struck from beside the pen.
  Tile* start = plan.start;
  const Reached& from = plan.search.from;
  Tile* toZombie = nullptr;
  const Zombie* hunted = nullptr;
  for (Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead() || zombie->room != start->room) continue;
    Tile* tile = level.getTileAt(zombie->getPosition());
    if (!tile || tile->room != start->room) continue;
    if (tile == start || from.count({tile->col, tile->row})) {
      if (!toZombie && tile != start) {
        toZombie = tile;
        hunted = zombie;
      }
    } else if (start->room->lockedDown) {
      trapped_.insert(zombie);
    }
  }
  // One that stands with its body in a wall (pressed against the back
  // wall, it leaves only its feet out of it) no stroke cuts: stand off
  // where it has a straight way to her, and let it come.
  if (toZombie && start->room->lockedDown && (strokes_.ignored(hunted) || bodyInWall(level, hunted))) {
    Tile* lure = lureSpot(level, player, from, hunted);
    if (lure == start) {
      if (engine::logTrace() && fingers_.frame() % 60 == 0)
        engine::logTraceLine("autoplay", "waiting for a zombie at (" + std::to_string(hunted->getPosition().x) +
                                             ", " + std::to_string(hunted->getPosition().y) + ") to come");
      return true;
    }
    if (lure) toZombie = lure;
  }
  if (toZombie) {
    plan.search.best = toZombie;
  } else if (!trapped_.empty()) {
    Tile* stand = nullptr;
    if (strokes_.strikePenned(level, player, trapped_, from, stand, cameraMovedAt_)) return true;
    if (!stand) stand = roamSpot(level, from);
    if (stand) plan.search.best = stand;
  }
  return false;
}

void AutoPlayer::waitSealed(Level& level, Player& player, const WalkPlan& plan) {
  // Sealed in with nothing to strike from here: the doors are not shut for
  // good (the goo goes with the last zombie); wait, off any edge.
  if (engine::logTrace()) {
    engine::logTraceLine("autoplay", "sealed in, " + std::to_string(trapped_.size()) + " zombies penned in");
    if (fingers_.frame() % 60 == 0) traceZombiesOfRoom(level, plan.start->room, plan.search.from);
  }
  if (huntZombie(level, player)) return;
  stepOff(level, player, plan.start);
}

void AutoPlayer::nowhereToGo(Level& level, Player& player, const WalkPlan& plan) {
  Tile* start = plan.start;
  nav_.forgetShutDoors(level, plan.floor, plan.search.from, plan.score, plan.search.bestScore);
  if (engine::logTrace())
    engine::logTraceLine("autoplay", "nowhere to go, score " + std::to_string(plan.search.bestScore) +
                                         " from tile (" + std::to_string(start->col) + ", " +
                                         std::to_string(start->row) + "), " +
                                         std::to_string(plan.search.from.size()) + " tiles reached");
  // Shut in (a hazard room seals itself until its zombies are dead): hunt them.
  if (huntZombie(level, player)) return;
  traceZombiesOfRoom(level, start->room, plan.search.from);
  // Caught on an edge (a dash can end anywhere): step off it.
  stepOff(level, player, start);
}

void AutoPlayer::followPath(GameSceneContext& game, Level& level, Player& player, const WalkPlan& plan) {
  Tile* start = plan.start;
  const Tile* best = plan.search.best;
  const Reached& from = plan.search.from;
  std::vector<Tile*> path;
  for (Key key{best->col, best->row}; key != Key{start->col, start->row}; key = from.at(key))
    path.push_back(level.getTile(key));
  std::reverse(path.begin(), path.end());
  if (cutOnPath(level, player, start, path)) return;
  if (path.empty()) return;
  if (fingers_.sinceTap() < 20) return;
  // Taps are aimed through the camera: let it come to rest first (it trails her).
  if (Camera* camera = game.getCamera()) {
    const Vec2f moved = camera->position - lastCamera_;
    lastCamera_ = camera->position;
    if (length(moved) > 0.05f && fingers_.sinceTap() < 40) return;
  }
  Vec2f target;
  if (!waypoint(level, player, start, path, target)) return;
  const Vec2f at = player.getPosition();
  // The last step onto a machine's spot: the spot itself.
  const auto goalPoint = goalPoints_.find(plan.found);
  if (goalPoint != goalPoints_.end() && plan.search.bestScore == -1 &&
      length(target - best->getTileGroundPos()) < 1.0f && nav_.lineIsClear(level, at, goalPoint->second))
    target = goalPoint->second;
  if (engine::logTrace())
    engine::logTraceLine("autoplay",
                         "at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") tile (" +
                             std::to_string(start->col) + ", " + std::to_string(start->row) + ") to tile (" +
                             std::to_string(best->col) + ", " + std::to_string(best->row) + ") score " +
                             std::to_string(plan.search.bestScore) + ", running to (" + std::to_string(target.x) +
                             ", " + std::to_string(target.y) + "), " + player.machine.getCurrentState()->label +
                             ", last target (" + std::to_string(player.runTarget.x) + ", " +
                             std::to_string(player.runTarget.y) + ")");
  fingers_.runTo(level, player, target);
}

bool AutoPlayer::cutOnPath(Level& level, Player& player, Tile* start, std::vector<Tile*>& path) {
  // Furniture across the way: cut through it from inside its room when the
  // sword is ready (else wait for it); in a room ahead, walk up to it first.
  const Vec2f at = player.getPosition();
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Vec2f p = path[i]->getTileGroundPos();
    if (level.isPositionValid(p)) continue;
    // Cut from the tile next to it: a stroke aimed across tiles meets a wall's corner.
    if (path[i]->room != start->room || i >= 1) {
      path.resize(i);
      return false;
    }
    if (!player.isCoolingDown() && player.canEnterDrawState()) {
      // Strokes that leave it standing: it is in the way for good.
      if (nav_.futileCut(path[i])) return true;
      const bool cut = strokes_.stroke(level, player, p, 30.0f);
      if (engine::logTrace())
        engine::logTraceLine(
            "autoplay", std::string(cut ? "cutting through furniture" : "cannot cut") + " at tile (" +
                            std::to_string(path[i]->col) + ", " + std::to_string(path[i]->row) +
                            ") from tile (" + std::to_string(start->col) + ", " + std::to_string(start->row) +
                            ") at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
      // No stroke fits from here (a wall's corner is in the way): move first.
      if (!cut) stepOff(level, player, start);
    }
    return true;
  }
  return false;
}

bool AutoPlayer::waypoint(Level& level, Player& player, Tile* start, const std::vector<Tile*>& path,
                          Vec2f& target) {
  const Vec2f at = player.getPosition();
  target = path.front()->getTileGroundPos();
  if (nav_.lineIsClear(level, at, target)) {
    for (std::size_t i = 0; i < path.size() && i < kWaypointTiles; ++i) {
      const Vec2f p = path[i]->getTileGroundPos();
      if (!nav_.lineIsClear(level, at, p)) break;
      target = p;
    }
    return true;
  }
  // Off the line between tile centres (a doorway's frame is in the way): centre on her tile first.
  const Vec2f centre = start->getTileGroundPos();
  if (length(centre - at) > 0.75f && nav_.lineIsClear(level, at, centre)) {
    target = centre;
    return true;
  }
  // Neither the next tile nor her own tile's middle in a straight line: step aside.
  stepOff(level, player, start);
  return false;
}

void AutoPlayer::traceZombiesOfRoom(Level& level, const Room* room, const Reached& reached) const {
  if (!engine::logTrace()) return;
  for (const Zombie* zombie : level.zombies) {
    if (zombie->room != room) continue;
    const Tile* tile = level.getTileAt(zombie->getPosition());
    // The tiles around it, top row first: x none, r another room, h a
    // hazard, b blocked, o reached by her walk, . free but not reached.
    std::string around;
    if (tile)
      for (int dy = 2; dy >= -2; --dy) {
        if (dy != 2) around += '/';
        for (int dx = -2; dx <= 2; ++dx) {
          const Tile* n = level.getTile({tile->col + dx, tile->row + dy});
          around += dx == 0 && dy == 0                ? 'Z'
                    : !n                              ? 'x'
                    : n->room != tile->room           ? 'r'
                    : n->hazard                       ? 'h'
                    : !nav_.walkable(level, n)        ? 'b'
                    : reached.count({n->col, n->row}) ? 'o'
                                                      : '.';
        }
      }
    engine::logTraceLine(
        "autoplay", "a zombie of her room at (" + std::to_string(zombie->getPosition().x) + ", " +
                        std::to_string(zombie->getPosition().y) + "), tile " +
                        (tile ? "(" + std::to_string(tile->col) + ", " + std::to_string(tile->row) + ")" +
                                    (tile->hazard ? " hazard" : "") +
                                    (nav_.walkable(level, tile) ? "" : " unwalkable") + " around " + around
                              : std::string("none")) +
                        ", " + zombie->machine.getCurrentState()->label + ", active " +
                        std::to_string(zombie->active) + ", dead " + std::to_string(zombie->isDead()) +
                        ", in its room " + std::to_string(tile && tile->room == room) + ", life " +
                        std::to_string(static_cast<int>(zombie->life)));
  }
}

Tile* AutoPlayer::roamSpot(Level& level, const Reached& reached) const {
  // No stroke cuts the penned zombie where it stands (its body in the wall
  // over its pen): it presses toward her within the pen, so she stands by
  // the pen on one side, then another, until it stands where one does.
  const Zombie* penned = nullptr;
  for (const Zombie* zombie : level.zombies)
    if (trapped_.count(zombie)) {
      penned = zombie;
      break;
    }
  if (!penned) return nullptr;
  const Vec2f z = penned->getPosition();
  // Out of its reach: one in reach bites at the air, and she runs from that.
  const float near = std::max(kRoamNear, penned->attackRange + 8.0f);
  std::vector<Tile*> spots;
  for (const auto& [key, parent] : reached) {
    (void)parent;
    Tile* tile = level.getTile(key);
    if (!tile || tile->room != penned->room || dynamic_cast<TileStairs*>(tile)) continue;
    const Vec2f c = tile->getTileGroundPos();
    const float d = length(c - z);
    if (d >= near && d <= kRoamFar && level.isPositionValid(c) && !level.getPositionHazard(c))
      spots.push_back(tile);
  }
  if (spots.empty()) return nullptr;
  return spots[static_cast<std::size_t>(fingers_.frame() / kRoamFrames) % spots.size()];
}

bool AutoPlayer::bodyInWall(Level& level, const Zombie* zombie) {
  const Vec2f feet = zombie->getPosition();
  for (const float up : {4.0f, 15.0f}) {
    const Vec2f p = feet + Vec2f(0.0f, up);
    const Tile* tile = level.getTileAt(p);
    if (tile && tile->room == zombie->room && level.isPositionValidForAttack(p)) return false;
  }
  return true;
}

Tile* AutoPlayer::lureSpot(Level& level, Player& player, const Reached& reached, const Zombie* zombie) const {
  // The nearest tile she walks to, in the zombie's sight (it chases her
  // from there) but not its reach, with a straight walk between them.
  const Vec2f at = player.getPosition();
  const Vec2f z = zombie->getPosition();
  const float far = std::min(kLureFar, zombie->chaseRange * 0.8f);
  const float near = std::max(kLureNear, zombie->attackRange + 20.0f);
  auto fits = [&](Vec2f p) {
    const float d = length(p - z);
    return d >= near && d <= far && nav_.lineIsClear(level, z, p);
  };
  if (player.currentTile && fits(at)) return player.currentTile;
  Tile* best = nullptr;
  float nearest = 1e9f;
  for (const auto& [key, parent] : reached) {
    (void)parent;
    Tile* tile = level.getTile(key);
    if (!tile || tile->room != zombie->room || dynamic_cast<TileStairs*>(tile)) continue;
    const Vec2f c = tile->getTileGroundPos();
    const float walkTo = length(c - at);
    if (walkTo >= nearest || !level.isPositionValid(c) || !fits(c)) continue;
    nearest = walkTo;
    best = tile;
  }
  return best;
}

}  // namespace autoplay
