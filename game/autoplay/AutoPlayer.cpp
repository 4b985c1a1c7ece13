#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>
#include <utility>

#include "engine/base/Log.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/actors/zombies/Zombie.h"
#include "game/autoplay/RunMonitor.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/Room_stair.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameState.h"
#include "game/gui/GameSceneContext.h"
#include "game/gui/drawing/InteractionBalloon.h"
#include "game/gui/hud/BottomHud.h"
#include "game/level/Camera.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/TileStairs.h"
#include "game/level/interactions/InteractionFinalDesktop.h"
#include "game/level/interactions/InteractionNote.h"
#include "game/level/interactions/InteractionTarget.h"
#include "game/level/interactions/InteractionTv.h"
#include "game/level/objects/LevelObject.h"
#include "game/objects/GameSprite.h"

using vexlo::Vec2f;
namespace plugin_Morvalen = vexlo::plugin_Morvalen;

namespace autoplay {

namespace {

// Where the menu's buttons are, in design coordinates (y up).
constexpr Vec2f kPlayButton{120.0f, 88.0f};
constexpr Vec2f kStartButton{176.0f, 88.0f};
constexpr Vec2f kWindowCentre{120.0f, 175.0f};
// Frames between the menu's steps: the buttons arrive with a short animation.
constexpr std::uint64_t kMenuWait = 75;
// Frames to let the end of a run show before the program ends.
constexpr std::uint64_t kEndFrames = 150;
// A zombie this close (pixels, to its feet) is slashed.
constexpr float kSlashReach = 100.0f;
// While the sword recharges, zombies closer than this are backed away from.
constexpr float kKeepAway = 75.0f;
// Stroke points: further apart than the game's 15-pixel sampling.
constexpr float kStrokeStep = 16.0f;
// The first item button of the bottom HUD, and the share of her life below
// which she uses it.
constexpr Vec2f kFirstItemButton{24.0f, 30.0f};
constexpr float kLowLife = 0.35f;
// Where a touch meets the world and nothing else, in design coordinates.
struct Area {
  float minX, minY, maxX, maxY;
  bool contains(Vec2f p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};
constexpr Area kSafeArea{12.0f, 135.0f, 228.0f, 295.0f};
// Farthest waypoint along a walk, in tiles.
constexpr std::size_t kWaypointTiles = 6;

float length(Vec2f v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

using Key = std::pair<int, int>;
using CellKey = std::tuple<int, int, int>;  // floor, col, row

}  // namespace

AutoPlayer::AutoPlayer(RunMonitor& monitor, Send send) : monitor_(monitor), send_(std::move(send)) {
  frameToken_ = vexlo::GameEngine::instance()->onUpdate.registerObserver([this](float) { update(); });
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::touch(engine::InputEvent::Kind kind, Vec2f scene) {
  engine::InputEvent event;
  event.kind = kind;
  event.id = 0;
  event.location = {scene.x, scene.y};
  send_(event);
}

void AutoPlayer::tap(Vec2f scene) {
  // Down and up before the same frame: a tap, as a quick finger makes.
  touch(engine::InputEvent::Kind::TouchDown, scene);
  touch(engine::InputEvent::Kind::TouchUp, scene);
  lastTap_ = frame_;
}

void AutoPlayer::update() {
  ++frame_;
  while (!pending_.empty() && pending_.front().first <= frame_) {
    send_(pending_.front().second);
    pending_.pop_front();
  }
  if (finished_) return;
  const RunStatus& run = monitor_.status();
  if (run.outcome != RunOutcome::Running || run.ended) {
    if (!endAt_) endAt_ = frame_ + kEndFrames;
    if (frame_ >= endAt_) finished_ = true;
    return;
  }
  if (frame_ < busyUntil_) return;
  if (GameSceneContext* game = RunMonitor::runningGame()) {
    playRun(*game);
  } else {
    playMenu();
  }
}

void AutoPlayer::playMenu() {
  // "Play", then "START" on the mission window; tried again if the run did not start.
  if (frame_ < menuAt_) return;
  if (menuStep_ % 2 == 0) {
    tap(kPlayButton);
  } else {
    tap(kStartButton);
  }
  ++menuStep_;
  menuAt_ = frame_ + kMenuWait;
}

void AutoPlayer::noteProgress(GameSceneContext& game) {
  const RunStatus& run = monitor_.status();
  Player* player = game.getPlayer();
  const void* room = player && player->currentTile ? player->currentTile->room : nullptr;
  if (progressAt_ == 0 || run.floorReached != lastFloor_ || run.kills != lastKills_ ||
      (room && roomsSeen_.insert(room).second)) {
    progressAt_ = frame_;
    lastFloor_ = run.floorReached;
    lastKills_ = run.kills;
  }
  lastRoom_ = room;
  if (frame_ - progressAt_ > kStuckFrames) {
    stuck_ = true;
    finished_ = true;
    engine::logWarning("autoplay", "stuck: no new room, kill or floor for " +
                                       std::to_string(kStuckFrames / 60) + " s of game time");
  }
}

void AutoPlayer::playRun(GameSceneContext& game) {
  Level* level = game.getLevel();
  Player* player = game.getPlayer();
  if (!level || !player || !player->sprite) return;
  noteProgress(game);
  if (finished_) return;
  // A window is open (a note, a TV, a message): close it with a tap on it.
  if (game.getStateMachine().getCurrentState() == game.getMessageState()) {
    if (frame_ - frameOfLastWindowTap_ > 40) {
      tap(kWindowCentre);
      frameOfLastWindowTap_ = frame_;
    }
    return;
  }
  if (game.getStateMachine().getCurrentState() != game.getGameState()) return;
  for (const char* busy :
       {"drawState", "attackState", "hitState", "climbStairStateIn", "climbStairStateOut", "deadState"})
    if (player->isInState(busy)) return;
  if (!player->inputEnabled) return;
  if (useItem(game)) return;
  if (slashNearZombie(game, *level, *player)) return;
  if (keepAway(*level, *player)) return;
  if (tapBalloon(*level, *player)) return;
  walk(game, *level, *player);
}

bool AutoPlayer::slashNearZombie(GameSceneContext&, Level& level, Player& player) {
  if (player.isInState("cooldownState") || !player.canEnterDrawState()) return false;
  const Vec2f at = player.getPosition();
  const Tile* here = player.currentTile;
  Zombie* nearest = nullptr;
  float best = kSlashReach;
  for (Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead()) continue;
    const Tile* tile = level.getTileAt(zombie->getPosition());
    const float d = length(zombie->getPosition() - at);
    if (!tile || !here || tile->room != here->room) {
      if (d < 60.0f && engine::logTrace())
        engine::logTraceLine("autoplay", "zombie " + std::to_string(d) + " px away in another room");
      continue;
    }
    if (d < best) {
      best = d;
      nearest = zombie;
    }
  }
  if (!nearest) return false;
  // Through the body, else through the feet or the head when a wall is that close.
  bool slashed = false;
  for (const float up : {12.0f, 0.0f, 24.0f})
    if ((slashed = stroke(level, player, nearest->getPosition() + Vec2f(0.0f, up), 35.0f, true))) break;
  if (engine::logTrace())
    engine::logTraceLine("autoplay", std::string(slashed ? "slashing" : "cannot slash") + " a zombie " +
                                         std::to_string(best) + " px away");
  return slashed;
}

bool AutoPlayer::stroke(Level& level, Player& player, Vec2f through, float beyond, bool mustReach) {
  const Vec2f at = player.getPosition();
  const Tile* here = player.currentTile;
  if (!here) return false;
  // From the middle of her touch area, through the point and a little beyond.
  const Vec2f start = player.sprite->convertToWorldCoordinates(Vec2f(0.0f, 12.0f));
  Vec2f dir = through - at;
  const float distance = length(dir);
  if (distance < 1.0f) return false;
  dir = dir * (1.0f / distance);
  const float reach = distance + beyond;
  auto free = [&](Vec2f world) {
    const Tile* tile = level.getTileAt(world);
    return level.isPositionValidForAttack(world) && tile && tile->room == here->room &&
           !level.getPositionHazard(world);
  };
  // The first point may lie closer than the game's 15-pixel spacing: as far
  // as the way is free, up to one step.
  std::vector<Vec2f> points;
  float first = 0.0f;
  for (float s = 2.0f; s <= kStrokeStep && free(at + dir * s); s += 2.0f) first = s;
  if (first < 4.0f) return false;
  points.push_back(at + dir * first);
  for (float s = first + kStrokeStep; s <= reach; s += kStrokeStep) {
    const Vec2f world = at + dir * s;
    if (!free(world)) break;
    points.push_back(world);
  }
  if (points.empty()) return false;
  // Stopped short by a wall or furniture: the blade would not get there.
  if (mustReach && length(points.back() - at) + kStrokeStep < distance) return false;
  if (!kSafeArea.contains(start)) return false;
  touch(engine::InputEvent::Kind::TouchDown, start);
  // One point a frame: the game reads the finger as it moves.
  std::uint64_t frame = 0;
  for (const Vec2f& p : points) {
    engine::InputEvent move;
    move.kind = engine::InputEvent::Kind::TouchMove;
    const Vec2f scene = level.objectsLayer->convertToWorldCoordinates(p);
    move.location = {scene.x, scene.y};
    ++frame;
    pending_.push_back({frame_ + frame, move});
  }
  engine::InputEvent up;
  up.kind = engine::InputEvent::Kind::TouchUp;
  const Vec2f last = level.objectsLayer->convertToWorldCoordinates(points.back());
  up.location = {last.x, last.y};
  pending_.push_back({frame_ + frame + 1, up});
  busyUntil_ = frame_ + frame + 2;
  lastTap_ = frame_;
  return true;
}

bool AutoPlayer::useItem(GameSceneContext& game) {
  // Life low and something in the bag: tap its button, the first of the row.
  PlayerData* data = game.getPlayerData();
  plugin_Morvalen::BottomHud* hud = game.getBottomHud();
  if (!data || !hud || hud->hideLevel != 0 || hud->buttons.empty()) return false;
  if (data->life > data->maxLife * kLowLife || frame_ - lastItem_ < 60) return false;
  lastItem_ = frame_;
  tap(kFirstItemButton);
  return true;
}

bool AutoPlayer::huntZombie(Level& level, Player& player) {
  if (frame_ - lastTap_ < 20 || !player.currentTile) return false;
  const Vec2f at = player.getPosition();
  Zombie* nearest = nullptr;
  float best = 1e9f;
  for (Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead()) continue;
    const Tile* tile = level.getTileAt(zombie->getPosition());
    if (!tile || tile->room != player.currentTile->room) continue;
    const float d = length(zombie->getPosition() - at);
    if (d < best) {
      best = d;
      nearest = zombie;
    }
  }
  if (!nearest) return false;
  // Close enough to slash once the sword is ready; otherwise go nearer.
  const Vec2f d = nearest->getPosition() - at;
  const Vec2f to = best > 70.0f ? at + d * ((best - 60.0f) / best) : at;
  if (length(to - at) < 5.0f || !lineIsClear(level, at, to)) return false;
  runTo(level, player, to);
  return true;
}

bool AutoPlayer::keepAway(Level& level, Player& player) {
  // The sword is recharging: back away from a zombie that comes too close.
  if (player.canEnterDrawState() && !player.isInState("cooldownState")) return false;
  if (frame_ - lastTap_ < 12) return player.isInState("runningState");
  const Vec2f at = player.getPosition();
  Vec2f push;
  bool near = false;
  for (Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead()) continue;
    const Vec2f d = at - zombie->getPosition();
    const float distance = length(d);
    if (distance > kKeepAway || distance < 0.01f) continue;
    push = push + d * ((kKeepAway - distance) / distance);
    near = true;
  }
  if (!near || length(push) < 0.01f) return false;
  const Vec2f dir = push * (1.0f / length(push));
  // The first of a few directions around straight away that leaves room to run.
  for (const float turn : {0.0f, 0.6f, -0.6f, 1.2f, -1.2f, 1.8f, -1.8f}) {
    const Vec2f d(dir.x * std::cos(turn) - dir.y * std::sin(turn),
                  dir.x * std::sin(turn) + dir.y * std::cos(turn));
    const Vec2f to = at + d * 60.0f;
    if (!lineIsClear(level, at, to)) continue;
    runTo(level, player, to);
    return true;
  }
  return false;
}

bool AutoPlayer::tapBalloon(Level& level, Player& player) {
  InteractionTarget* target = player.interactionTarget;
  if (!target || !target->balloon || read_.count(target)) return false;
  const bool reading = dynamic_cast<InteractionNote*>(target) || dynamic_cast<InteractionTv*>(target);
  const bool finalDesk = dynamic_cast<InteractionFinalDesktop*>(target) != nullptr;
  if (!reading && !finalDesk) return false;
  if (!player.isInState("idleState")) return false;
  // The balloon grows in for a moment before it takes taps.
  if (frame_ - lastTap_ < 30) return true;
  read_.insert(target);
  (void)level;
  tap(target->balloon->convertToWorldCoordinates(Vec2f(0.0f, 12.0f)));
  busyUntil_ = frame_ + 20;
  return true;
}

bool AutoPlayer::walkable(Level& level, const Tile* tile) const {
  if (!tile || tile->hazard) return false;
  // Furniture a slash cuts is in the way only until it is cut.
  return level.isPositionValidForAttack(tile->getTileGroundPos());
}

bool AutoPlayer::isGoal(Level& level, const Tile* tile, int topFloor) const {
  if (!tile || !tile->room || !tile->room->floor || tile->room->floor->index < topFloor) return false;
  InteractionTarget* target = level.getInteractionTarget(tile->getTileGroundPos());
  if (dynamic_cast<InteractionFinalDesktop*>(target) && !read_.count(target)) return true;
  return false;
}

bool AutoPlayer::lineIsClear(Level& level, Vec2f from, Vec2f to, bool slashing) const {
  const Vec2f d = to - from;
  const float len = length(d);
  // A pixel at a time: she runs about 3 px a frame, and a doorway between
  // its frame's corners is 6 px wide, so coarser samples pass where she is stopped.
  const int steps = std::max(1, static_cast<int>(len));
  for (int i = 1; i <= steps; ++i) {
    const Vec2f p = from + d * (static_cast<float>(i) / static_cast<float>(steps));
    const bool valid = slashing ? level.isPositionValidForAttack(p) : level.isPositionValid(p);
    if (!valid || level.getPositionHazard(p)) return false;
  }
  return true;
}

void AutoPlayer::walk(GameSceneContext& game, Level& level, Player& player) {
  if (player.isInState("runningState") && frame_ - lastTap_ < 45) return;
  if (player.isInState("cooldownState")) return;
  Tile* start = player.currentTile;
  if (!start || !start->room || !start->room->floor || !level.building) return;
  BuildingFloor* floor = start->room->floor;
  const int topFloor = static_cast<int>(level.building->floors.size()) - 1;

  // Cell distances to the target over the whole building: rooms, doors and
  // the stair links left open (an open link off the route leads to a dead
  // end, and the way on may be back down).
  Building& building = *level.building;
  std::map<CellKey, int> cellDistance;
  {
    auto cellAt = [&](int f, int col, int row) -> TileCell* {
      if (f < 0 || f > topFloor) return nullptr;
      BuildingFloor& fl = *building.floors[static_cast<std::size_t>(f)];
      if (col < 0 || row < 0 || col >= fl.width || row >= fl.height) return nullptr;
      return fl.getTileCell(col, row);
    };
    std::deque<TileCell*> open;
    if (TileCell* target = building.targetCell; target && target->floor) {
      cellDistance[{target->floor->index, target->col, target->row}] = 0;
      open.push_back(target);
    }
    while (!open.empty()) {
      TileCell* cell = open.front();
      open.pop_front();
      const int f = cell->floor->index;
      const int d = cellDistance[{f, cell->col, cell->row}];
      std::vector<TileCell*> next;
      for (TileCell* n : cell->floor->getNeighborCells(cell->col, cell->row))
        if (n && n->room == cell->room) next.push_back(n);
      for (const Door* door : cell->room->doors) {
        TileCell* other = door->cellA == cell ? door->cellB : door->cellB == cell ? door->cellA : nullptr;
        if (other && !shutDoors_.count({f, cell->col, cell->row, other->col, other->row}))
          next.push_back(other);
      }
      if (auto* stair = dynamic_cast<Room_stair*>(cell->room)) {
        TileCell* above = cellAt(f + 1, cell->col, cell->row);
        auto* up = above ? dynamic_cast<Room_stair*>(above->room) : nullptr;
        if (up && !stair->upBlocked && !up->downBlocked) next.push_back(above);
        TileCell* below = cellAt(f - 1, cell->col, cell->row);
        auto* down = below ? dynamic_cast<Room_stair*>(below->room) : nullptr;
        if (down && !stair->downBlocked && !down->upBlocked) next.push_back(below);
      }
      for (TileCell* n : next) {
        if (!n || !n->floor || !n->room) continue;
        const CellKey key{n->floor->index, n->col, n->row};
        if (cellDistance.count(key)) continue;
        cellDistance[key] = d + 1;
        open.push_back(n);
      }
    }
  }
  // A tile's distance: its cell's, or for stairs the cell they lead to.
  auto tileScore = [&](const Tile* tile) {
    if (isGoal(level, tile, topFloor)) return -1;
    int f = floor->index;
    if (const auto* stairs = dynamic_cast<const TileStairs*>(tile)) {
      if (stairs->blocked) return 1 << 29;
      f += stairs->direction == 0 ? 1 : -1;
    }
    auto it = cellDistance.find({f, tile->col / 3, tile->row / 3});
    return it == cellDistance.end() ? 1 << 29 : it->second;
  };

  // Breadth first over the loaded tiles she can stand on.
  std::map<Key, Key> from;
  std::deque<Tile*> open{start};
  from[{start->col, start->row}] = {start->col, start->row};
  Tile* best = nullptr;
  int bestScore = 1 << 30;
  while (!open.empty()) {
    Tile* tile = open.front();
    open.pop_front();
    if (tile->room && tile->room->floor != floor) continue;
    const int score = tileScore(tile);
    if (score < bestScore) {
      bestScore = score;
      best = tile;
    }
    if (score == -1) break;
    if (dynamic_cast<TileStairs*>(tile)) continue;  // walked onto, not through
    for (const Key& step : {Key{1, 0}, Key{-1, 0}, Key{0, 1}, Key{0, -1}}) {
      const Key key{tile->col + step.first, tile->row + step.second};
      if (from.count(key)) continue;
      Tile* next = level.getTile(key);
      // Stairs are walked onto, not stood on.
      const bool stairs = dynamic_cast<TileStairs*>(next) != nullptr;
      if (!next || (!stairs && !walkable(level, next))) continue;
      if (stairs && static_cast<TileStairs*>(next)->blocked) continue;
      // Furniture is cut from inside its own room: a slash stops at the room's edge.
      if (next->room != tile->room && !level.isPositionValid(next->getTileGroundPos())) continue;
      // Walls between rooms are solid pieces along the tiles' edges.
      // From her own tile the way starts where she stands (its centre may be taken).
      const Vec2f to = next->getTileGroundPos();
      if (!lineIsClear(level, tile->getTileGroundPos(), to, true) &&
          !(tile == start && lineIsClear(level, player.getPosition(), to, true)))
        continue;
      from[key] = {tile->col, tile->row};
      open.push_back(next);
    }
  }
  if (!best || best == start || start->room->lockedDown) {
    // Shut in (a hazard room seals itself until its zombies are dead): go for
    // the zombies of her room she can reach.
    for (Zombie* zombie : level.zombies) {
      if (!zombie->active || zombie->isDead() || zombie->room != start->room) continue;
      Tile* tile = level.getTileAt(zombie->getPosition());
      if (tile && tile != start && from.count({tile->col, tile->row})) {
        best = tile;
        break;
      }
    }
  }
  if (!best || best == start) {
    // The way the building's doors promise is shut from this side (furniture
    // on the far side of a doorway is cut only from its own room): forget
    // those doors and plan again next time.
    for (const auto& [key, parent] : from) {
      (void)parent;
      Tile* tile = level.getTile(key);
      if (!tile || !tile->room) continue;
      for (const Key& step : {Key{1, 0}, Key{-1, 0}, Key{0, 1}, Key{0, -1}}) {
        Tile* next = level.getTile({key.first + step.first, key.second + step.second});
        if (!next || next->room == tile->room || from.count({next->col, next->row}) ||
            tileScore(next) >= bestScore)
          continue;
        shutDoors_.insert({floor->index, tile->col / 3, tile->row / 3, next->col / 3, next->row / 3});
        shutDoors_.insert({floor->index, next->col / 3, next->row / 3, tile->col / 3, tile->row / 3});
      }
    }
    if (engine::logTrace())
      engine::logTraceLine("autoplay", "nowhere to go, score " + std::to_string(bestScore) + " from tile (" +
                                           std::to_string(start->col) + ", " + std::to_string(start->row) +
                                           "), " + std::to_string(from.size()) + " tiles reached");
    // Shut in (a hazard room seals itself until its zombies are dead): hunt them.
    if (huntZombie(level, player)) return;
    if (engine::logTrace())
      for (Zombie* zombie : level.zombies)
        if (zombie->room == start->room) {
          const Tile* tile = level.getTileAt(zombie->getPosition());
          engine::logTraceLine(
              "autoplay", "a zombie of her room at (" + std::to_string(zombie->getPosition().x) + ", " +
                              std::to_string(zombie->getPosition().y) + "), active " +
                              std::to_string(zombie->active) + ", dead " + std::to_string(zombie->isDead()) +
                              ", in her room " + std::to_string(tile && tile->room == start->room));
        }
    // Caught on an edge (a dash can end anywhere): step off it.
    stepOff(level, player, start);
    return;
  }
  std::vector<Tile*> path;
  for (Key key{best->col, best->row}; key != Key{start->col, start->row}; key = from[key])
    path.push_back(level.getTile(key));
  std::reverse(path.begin(), path.end());

  const Vec2f at = player.getPosition();
  // Furniture across the way: cut through it from inside its room when the
  // sword is ready (else wait for it); in a room ahead, walk up to it first.
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Vec2f p = path[i]->getTileGroundPos();
    if (level.isPositionValid(p)) continue;
    // Cut from the tile next to it: a stroke aimed across tiles meets a wall's corner.
    if (path[i]->room != start->room || i >= 1) {
      path.resize(i);
      break;
    }
    if (!player.isInState("cooldownState") && player.canEnterDrawState()) {
      const bool cut = stroke(level, player, p, 30.0f);
      if (engine::logTrace())
        engine::logTraceLine(
            "autoplay", std::string(cut ? "cutting through furniture" : "cannot cut") + " at tile (" +
                            std::to_string(path[i]->col) + ", " + std::to_string(path[i]->row) +
                            ") from tile (" + std::to_string(start->col) + ", " + std::to_string(start->row) +
                            ") at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
      // No stroke fits from here (a wall's corner is in the way): move first.
      if (!cut) stepOff(level, player, start);
    }
    return;
  }
  if (path.empty()) return;
  if (frame_ - lastTap_ < 20) return;
  // Taps are aimed through the camera: let it come to rest first (it trails her).
  if (Camera* camera = game.getCamera()) {
    const Vec2f moved = camera->position - lastCamera_;
    lastCamera_ = camera->position;
    if (length(moved) > 0.05f && frame_ - lastTap_ < 40) return;
  }
  // The farthest tile of the path she can run to in a straight line.
  Vec2f target = path.front()->getTileGroundPos();
  if (!lineIsClear(level, at, target)) {
    // Off the line between tile centres (a doorway's frame is in the way): centre on her tile first.
    const Vec2f centre = start->getTileGroundPos();
    if (length(centre - at) > 0.75f && lineIsClear(level, at, centre)) {
      target = centre;
    } else {
      // Neither the next tile nor her own tile's middle in a straight line: step aside.
      stepOff(level, player, start);
      return;
    }
  } else {
    for (std::size_t i = 0; i < path.size() && i < kWaypointTiles; ++i) {
      const Vec2f p = path[i]->getTileGroundPos();
      if (!lineIsClear(level, at, p)) break;
      target = p;
    }
  }
  (void)game;
  if (engine::logTrace())
    engine::logTraceLine("autoplay",
                         "at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") tile (" +
                             std::to_string(start->col) + ", " + std::to_string(start->row) + ") to tile (" +
                             std::to_string(best->col) + ", " + std::to_string(best->row) + ") score " +
                             std::to_string(bestScore) + ", running to (" + std::to_string(target.x) + ", " +
                             std::to_string(target.y) + "), " + player.machine.getCurrentState()->label +
                             ", last target (" + std::to_string(player.runTarget.x) + ", " +
                             std::to_string(player.runTarget.y) + ")");
  runTo(level, player, target);
}

bool AutoPlayer::safeForTouch(Player& player, Vec2f scene) const {
  // Clear of the HUD at the top, the item buttons and the tutorial at the
  // bottom, and of her own touch area (which starts a slash drawing).
  if (!kSafeArea.contains(scene)) return false;
  const Vec2f own = player.sprite->convertToObjectCoordinates(scene);
  return !(own.x > -26.0f && own.x < 26.0f && own.y > -16.0f && own.y < 40.0f);
}

void AutoPlayer::stepOff(Level& level, Player& player, Tile* tile) {
  if (frame_ - lastTap_ < 30) return;
  const Vec2f at = player.getPosition();
  // To the middle of her tile, else one direction after another.
  const Vec2f centre = tile->getTileGroundPos();
  if (length(centre - at) > 3.0f && lineIsClear(level, at, centre)) {
    runTo(level, player, centre);
    return;
  }
  for (int tries = 0; tries < 8; ++tries) {
    const float angle = static_cast<float>(jiggle_++ % 8) * 0.785398f;
    const Vec2f to = at + Vec2f(std::cos(angle), std::sin(angle)) * 40.0f;
    if (!lineIsClear(level, at, to)) continue;
    runTo(level, player, to);
    return;
  }
  lastTap_ = frame_;
}

void AutoPlayer::runTo(Level& level, Player& player, Vec2f world) {
  const Vec2f scene = level.objectsLayer->convertToWorldCoordinates(world);
  if (safeForTouch(player, scene)) {
    tap(scene);
    return;
  }
  // Put the finger down somewhere safe, slide it to the point and lift it
  // there: she runs to where the finger is.
  const Vec2f at = level.objectsLayer->convertToWorldCoordinates(player.getPosition());
  for (const Vec2f& offset : {Vec2f(0.0f, 70.0f), Vec2f(70.0f, 0.0f), Vec2f(-70.0f, 0.0f),
                              Vec2f(0.0f, -70.0f), Vec2f(60.0f, 60.0f), Vec2f(-60.0f, 60.0f)}) {
    const Vec2f away = at + offset;
    if (!safeForTouch(player, away)) continue;
    touch(engine::InputEvent::Kind::TouchDown, away);
    touch(engine::InputEvent::Kind::TouchMove, scene);
    touch(engine::InputEvent::Kind::TouchUp, scene);
    lastTap_ = frame_;
    return;
  }
}

}  // namespace autoplay
