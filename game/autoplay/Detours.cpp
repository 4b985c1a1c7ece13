// The bot's detours from the route: a vending machine while she has the
// gold and room in the bag, the red locker once, a locker with a free item
// while the bag is nearly empty; each given up when it takes too long.
#include <climits>
#include <string>

#include "engine/base/Log.h"
#include "game/actors/player/Player.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/BotTuning.h"
#include "game/autoplay/WalkPlan.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/InteractionSetup.h"
#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/interactions/InteractionFinalDesktop.h"
#include "game/level/interactions/InteractionGetItem.h"
#include "game/level/interactions/InteractionLocker.h"
#include "game/level/interactions/InteractionSodaMachine.h"
#include "game/level/interactions/InteractionTarget.h"

using vexlo::Vec2f;

namespace autoplay {

bool AutoPlayer::wantsPiece(const LevelObjectPrototype& piece) const {
  if (!piece.interaction || piecesGivenUp_.count(&piece)) return false;
  const InteractionTarget* target = piece.interactionTarget.get();
  if (target && givenUp_.count(target)) return false;
  switch (piece.interaction->kind) {
    case InteractionSetup::SodaMachine: {
      if (!bagHasRoom_ || gold_ < kShoppingGold) return false;
      const auto it = target ? shopped_.find(target) : shopped_.end();
      return it == shopped_.end() || gold_ >= it->second + kShoppingGold;
    }
    case InteractionSetup::Locker:
      return !lockerOpened_;
    case InteractionSetup::GetItem:
      // A drink: worth a few steps while the bag is nearly empty.
      return bagItems_ < 2 && (!target || target->enabled);
    default:
      return false;
  }
}

const LevelObjectPrototype* AutoPlayer::findDetour(Level& level, Tile* start, CellField& distance) {
  if (!start || !start->room || !start->room->floor || start->room->lockedDown || !level.building) return nullptr;
  BuildingFloor& floor = *start->room->floor;
  if (floor.index != detourFloor_) {
    detourFloor_ = floor.index;
    floorDetourFrames_ = 0;
  }
  if (floorDetourFrames_ > kFloorDetourFrames) return nullptr;
  const int col = start->col / 3, row = start->row / 3;
  if (col < 0 || row < 0 || col >= floor.width || row >= floor.height) return nullptr;
  TileCell* here = floor.getTileCell(col, row);
  if (!here || !here->room) return nullptr;
  // A detour under way looks further: its way may lead round, more cells
  // away than where it was planned from (dropped there, taken up again back
  // where it was planned, she went to and fro for good).
  const bool underWay = detourPiece_ && fingers_.frame() - detourPlannedAt_ <= 120;
  const int reach = underWay ? kDetourCells + kDetourSlack : kDetourCells;
  const LevelObjectPrototype* found = nullptr;
  CellField near;
  TileCell* foundCell = nav_.floorDistances(*level.building, here, reach, near, [&](TileCell* cell) {
    for (const auto& piece : cell->objects)
      if (piece && wantsPiece(*piece)) {
        found = piece.get();
        return true;
      }
    return false;
  });
  if (!found) {
    detourPiece_ = nullptr;
    return nullptr;
  }
  if (!keepDetour(found, foundCell)) return nullptr;
  // Distances to its cell, the same way.
  nav_.floorDistances(*level.building, foundCell, INT_MAX, distance, nullptr);
  return found;
}

bool AutoPlayer::keepDetour(const LevelObjectPrototype* found, const TileCell* cell) {
  const std::uint64_t frame = fingers_.frame();
  if (detourPiece_ && frame - detourPlannedAt_ > 120) detourPiece_ = nullptr;  // a pause (a window, a fight)
  if (found != detourPiece_ && engine::logTrace())
    engine::logTraceLine(
        "autoplay", std::string("a detour to ") +
                        (found->interaction->kind == InteractionSetup::SodaMachine ? "a vending machine"
                         : found->interaction->kind == InteractionSetup::Locker    ? "the red locker"
                                                                                : "a locker with an item") +
                        " in cell (" + std::to_string(cell->col) + ", " + std::to_string(cell->row) + ")");
  // Planned once per step she takes: the frames since the last plan count.
  const std::uint64_t spent = detourPiece_ ? frame - detourPlannedAt_ : 0;
  detourPiece_ = found;
  detourPlannedAt_ = frame;
  floorDetourFrames_ += spent;
  if ((detourFrames_[found] += spent) > kDetourFrames) {
    piecesGivenUp_.insert(found);
    detourPiece_ = nullptr;
    return false;
  }
  return true;
}

bool AutoPlayer::wantsTarget(Level& level, const InteractionTarget* target, Room* room) const {
  if (!target || givenUp_.count(target)) return false;
  const bool soda = dynamic_cast<const InteractionSodaMachine*>(target) != nullptr;
  const bool locker = dynamic_cast<const InteractionLocker*>(target) != nullptr;
  // A plain locker with something inside: free, once.
  const bool freeItem = dynamic_cast<const InteractionGetItem*>(target) != nullptr;
  if (!soda && !locker && !freeItem) return false;
  // Not while zombies of its room are about: its balloon is shut till then.
  if (level.areZombiesInRoom(room)) return false;
  if (locker) return !lockerOpened_;
  if (freeItem) return target->enabled && bagItems_ < 2;
  if (!bagHasRoom_ || gold_ < kShoppingGold) return false;
  const auto it = shopped_.find(target);
  return it == shopped_.end() || gold_ >= it->second + kShoppingGold;
}

bool AutoPlayer::isGoal(Level& level, const Tile* tile, int topFloor) const {
  if (!tile || !tile->room || !tile->room->floor) return false;
  // A machine or the locker is used from a small spot in front of it: any
  // free point of the tile inside that spot will do.
  const Vec2f centre = tile->getTileGroundPos();
  for (float dy = -12.0f; dy <= 12.0f; dy += 6.0f)
    for (float dx = -12.0f; dx <= 12.0f; dx += 6.0f) {
      const Vec2f p = centre + Vec2f(dx, dy);
      InteractionTarget* spot = level.getInteractionTarget(p);
      if (spot && level.getTileAt(p) == tile && level.isPositionValid(p) &&
          wantsTarget(level, spot, tile->room)) {
        goalPoints_[tile] = p;
        return true;
      }
    }
  InteractionTarget* target = level.getInteractionTarget(centre);
  if (!target) return false;
  if (tile->room->floor->index < topFloor) return false;
  return dynamic_cast<InteractionFinalDesktop*>(target) && !read_.count(target);
}

bool AutoPlayer::playDetourGoal(Level& level, Player& player, const WalkPlan& plan) {
  // A detour to a vending machine or the locker: dropped when it takes too
  // long; once there, the balloon is tapped (or she waits for it).
  Tile* best = plan.search.best;
  const auto goalPoint = goalPoints_.find(best);
  if (!best || plan.search.bestScore != -1 || goalPoint == goalPoints_.end()) return false;
  InteractionTarget* target = level.getInteractionTarget(goalPoint->second);
  if (!wantsTarget(level, target, best->room)) return false;
  const std::uint64_t frame = fingers_.frame();
  // The clock runs from when the detour began, whichever machine or locker
  // it makes for: changing its mind between two near each other does not
  // wind it back. Only after a while without one does a new detour begin.
  if (!detour_ || frame - detourSeenAt_ > kDetourPause) {
    detourSince_ = frame;
    detourTargets_.clear();
  }
  detourSeenAt_ = frame;
  detourTargets_.insert(target);
  if (target != detour_) {
    detour_ = target;
    if (engine::logTrace())
      engine::logTraceLine("autoplay", std::string("a detour to the ") +
                                           (dynamic_cast<InteractionLocker*>(target)    ? "red locker"
                                            : dynamic_cast<InteractionGetItem*>(target) ? "locker with an item"
                                                                                        : "vending machine") +
                                           " at tile (" + std::to_string(best->col) + ", " +
                                           std::to_string(best->row) + ")");
  }
  if (frame - detourSince_ > kDetourFrames) {
    if (engine::logTrace())
      engine::logTraceLine("autoplay", "giving up a detour to " + std::to_string(detourTargets_.size()) +
                                           " place(s) after " + std::to_string((frame - detourSince_) / 60) + " s");
    givenUp_.insert(detourTargets_.begin(), detourTargets_.end());
    detour_ = nullptr;
    return true;
  }
  if (best != plan.start) return false;
  if (player.interactionTarget != target && fingers_.sinceTap() > 30) {
    if (length(goalPoint->second - player.getPosition()) > 2.0f &&
        nav_.lineIsClear(level, player.getPosition(), goalPoint->second))
      fingers_.runTo(level, player, goalPoint->second);
    else
      stepOff(level, player, plan.start);
  }
  return true;
}

void AutoPlayer::stallDetour(Level& level, Player& player, Tile* start) {
  // Its balloon stays shut while zombies of its room are about: go for
  // them, or wait for the last to fall (the detour's time still runs).
  if (level.areZombiesInRoom(start->room)) {
    huntZombie(level, player);
    return;
  }
  // In the piece's cell and still no place to use it from: forget it.
  piecesGivenUp_.insert(detourPiece_);
  detourPiece_ = nullptr;
}

}  // namespace autoplay
