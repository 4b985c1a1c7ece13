#include "game/autoplay/Navigation.h"

#include <algorithm>
#include <climits>
#include <deque>

#include "game/actors/player/Player.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/Room_stair.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/TileStairs.h"

using vexlo::Vec2f;

namespace autoplay {

// ------------------------------------------------------------------ cell fields

void CellField::reset(const Building& building) {
  floors_.resize(building.floors.size());
  for (std::size_t f = 0; f < building.floors.size(); ++f) {
    const BuildingFloor& floor = *building.floors[f];
    Grid& grid = floors_[f];
    grid.width = floor.width;
    grid.height = floor.height;
    grid.values.assign(static_cast<std::size_t>(floor.width * floor.height), kNone);
  }
}

int CellField::get(int floor, int col, int row) const {
  if (floor < 0 || floor >= static_cast<int>(floors_.size())) return kNone;
  const Grid& grid = floors_[static_cast<std::size_t>(floor)];
  if (col < 0 || row < 0 || col >= grid.width || row >= grid.height) return kNone;
  return grid.values[static_cast<std::size_t>(col + row * grid.width)];
}

void CellField::set(int floor, int col, int row, int value) {
  Grid& grid = floors_[static_cast<std::size_t>(floor)];
  grid.values[static_cast<std::size_t>(col + row * grid.width)] = value;
}

// ------------------------------------------------------------------ the walkability map

bool Navigation::linksCurrent(const Building& building) const {
  return linksFor_ == &building && linksShutDoors_ == shutDoors_.size() &&
         floorLinks_.size() == building.floors.size();
}

void Navigation::buildLinks(Building& building) {
  const int top = static_cast<int>(building.floors.size()) - 1;
  auto cellAt = [&](int f, int col, int row) -> TileCell* {
    if (f < 0 || f > top) return nullptr;
    BuildingFloor& fl = *building.floors[static_cast<std::size_t>(f)];
    if (col < 0 || row < 0 || col >= fl.width || row >= fl.height) return nullptr;
    return fl.getTileCell(col, row);
  };
  floorLinks_.assign(building.floors.size(), {});
  stairLinks_.assign(building.floors.size(), {});
  for (int f = 0; f <= top; ++f) {
    BuildingFloor& floor = *building.floors[static_cast<std::size_t>(f)];
    auto& links = floorLinks_[static_cast<std::size_t>(f)];
    auto& stairs = stairLinks_[static_cast<std::size_t>(f)];
    links.assign(static_cast<std::size_t>(floor.width * floor.height), {});
    stairs.assign(links.size(), {});
    for (int row = 0; row < floor.height; ++row)
      for (int col = 0; col < floor.width; ++col) {
        TileCell* cell = floor.getTileCell(col, row);
        if (!cell || !cell->room) continue;
        auto& out = links[static_cast<std::size_t>(col + row * floor.width)];
        for (TileCell* n : floor.getNeighborCells(col, row))
          if (n && n->room == cell->room) out.push_back(n);
        for (const Door* door : cell->room->doors) {
          TileCell* other = door->cellA == cell ? door->cellB : door->cellB == cell ? door->cellA : nullptr;
          if (other && other->room && !shutDoors_.count({f, col, row, other->col, other->row}))
            out.push_back(other);
        }
        auto* stair = dynamic_cast<Room_stair*>(cell->room);
        if (!stair) continue;
        auto& climb = stairs[static_cast<std::size_t>(col + row * floor.width)];
        TileCell* above = cellAt(f + 1, col, row);
        auto* up = above ? dynamic_cast<Room_stair*>(above->room) : nullptr;
        if (up && !stair->upBlocked && !up->downBlocked) climb.push_back(above);
        TileCell* below = cellAt(f - 1, col, row);
        auto* down = below ? dynamic_cast<Room_stair*>(below->room) : nullptr;
        if (down && !stair->downBlocked && !down->upBlocked) climb.push_back(below);
      }
  }
  linksFor_ = &building;
  linksShutDoors_ = shutDoors_.size();
  routeCurrent_ = false;
}

const std::vector<TileCell*>& Navigation::floorLinks(Building& building, const TileCell* cell) {
  if (!linksCurrent(building)) buildLinks(building);
  const BuildingFloor& floor = *cell->floor;
  return floorLinks_[static_cast<std::size_t>(floor.index)]
                    [static_cast<std::size_t>(cell->col + cell->row * floor.width)];
}

const CellField& Navigation::routeField(Building& building) {
  if (!linksCurrent(building)) buildLinks(building);
  if (routeCurrent_) return route_;
  route_.reset(building);
  std::deque<TileCell*> open;
  if (TileCell* target = building.targetCell; target && target->floor) {
    route_.set(target->floor->index, target->col, target->row, 0);
    open.push_back(target);
  }
  while (!open.empty()) {
    TileCell* cell = open.front();
    open.pop_front();
    const std::size_t f = static_cast<std::size_t>(cell->floor->index);
    const std::size_t at = static_cast<std::size_t>(cell->col + cell->row * cell->floor->width);
    const int d = route_.get(cell->floor->index, cell->col, cell->row);
    for (const auto* links : {&floorLinks_[f][at], &stairLinks_[f][at]})
      for (TileCell* n : *links) {
        if (!n->floor || route_.has(n->floor->index, n->col, n->row)) continue;
        route_.set(n->floor->index, n->col, n->row, d + 1);
        open.push_back(n);
      }
  }
  routeCurrent_ = true;
  return route_;
}

TileCell* Navigation::floorDistances(Building& building, TileCell* from, int limit, CellField& out,
                                     const std::function<bool(TileCell*)>& stop) {
  const int f = from->floor->index;
  out.reset(building);
  out.set(f, from->col, from->row, 0);
  std::deque<TileCell*> open{from};
  while (!open.empty()) {
    TileCell* cell = open.front();
    open.pop_front();
    if (stop && stop(cell)) return cell;
    const int d = out.get(f, cell->col, cell->row);
    if (d >= limit) continue;
    for (TileCell* n : floorLinks(building, cell)) {
      if (out.has(f, n->col, n->row)) continue;
      out.set(f, n->col, n->row, d + 1);
      open.push_back(n);
    }
  }
  return nullptr;
}

int Navigation::cellScore(const CellField& field, int floor, const Tile* tile) {
  int f = floor;
  if (const auto* stairs = dynamic_cast<const TileStairs*>(tile)) {
    if (stairs->blocked) return kUnreachable;
    f += stairs->direction == 0 ? 1 : -1;
  }
  const int d = field.get(f, tile->col / 3, tile->row / 3);
  return d == CellField::kNone ? kUnreachable : d;
}

// ------------------------------------------------------------------ the tiles of her floor

CellKey Navigation::tileKey(const Tile* tile) {
  const int floor = tile->room && tile->room->floor ? tile->room->floor->index : -1;
  return {floor, tile->col, tile->row};
}

bool Navigation::walkable(Level& level, const Tile* tile) const {
  if (!tile || tile->hazard || uncut_.count(tileKey(tile))) return false;
  // Furniture a slash cuts is in the way only until it is cut.
  return level.isPositionValidForAttack(tile->getTileGroundPos());
}

bool Navigation::lineIsClear(Level& level, Vec2f from, Vec2f to, bool slashing) const {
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
  // And the very points she steps on, a frame's run apart: a wall's corner
  // can clip the line between two pixel samples (she stood at an inner
  // corner of a room for good, sent on a line that missed it by a hair).
  if (!slashing && len > 0.0f)
    for (float s = kRunStep; s < len; s += kRunStep) {
      const Vec2f p = from + d * (s / len);
      if (!level.isPositionValid(p) || level.getPositionHazard(p)) return false;
    }
  return true;
}

Navigation::Search Navigation::search(Level& level, Player& player, Tile* start, const Score& score) const {
  const BuildingFloor* floor = start->room->floor;
  Search out;
  std::deque<Tile*> open{start};
  out.from[{start->col, start->row}] = {start->col, start->row};
  while (!open.empty()) {
    Tile* tile = open.front();
    open.pop_front();
    if (tile->room && tile->room->floor != floor) continue;
    const int s = score(tile);
    if (s < out.bestScore) {
      out.bestScore = s;
      out.best = tile;
    }
    if (s == -1) break;
    if (dynamic_cast<TileStairs*>(tile)) continue;  // walked onto, not through
    for (const Key& step : {Key{1, 0}, Key{-1, 0}, Key{0, 1}, Key{0, -1}}) {
      const Key key{tile->col + step.first, tile->row + step.second};
      if (out.from.count(key)) continue;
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
      out.from[key] = {tile->col, tile->row};
      open.push_back(next);
    }
  }
  return out;
}

void Navigation::forgetShutDoors(Level& level, int floor, const Reached& from, const Score& score, int bestScore) {
  // The way the building's doors promise is shut from this side (furniture
  // on the far side of a doorway is cut only from its own room): forget
  // those doors and plan again next time.
  for (const auto& [key, parent] : from) {
    (void)parent;
    Tile* tile = level.getTile(key);
    if (!tile || !tile->room) continue;
    for (const Key& step : {Key{1, 0}, Key{-1, 0}, Key{0, 1}, Key{0, -1}}) {
      Tile* next = level.getTile({key.first + step.first, key.second + step.second});
      // A room still loading (she has just come in, or up the stairs) has
      // tiles without their doors and walls yet: nothing is known of it.
      if (!next || !next->room || next->room == tile->room || !next->room->isLoaded() ||
          !tile->room->isLoaded() || from.count({next->col, next->row}) || score(next) >= bestScore)
        continue;
      shutDoors_.insert({floor, tile->col / 3, tile->row / 3, next->col / 3, next->row / 3});
      shutDoors_.insert({floor, next->col / 3, next->row / 3, tile->col / 3, tile->row / 3});
    }
  }
}

void Navigation::shutDoor(int floor, const TileCell& a, const TileCell& b) {
  shutDoors_.insert({floor, a.col, a.row, b.col, b.row});
  shutDoors_.insert({floor, b.col, b.row, a.col, a.row});
}

bool Navigation::futileCut(const Tile* tile) {
  if (++cutStrokes_[tileKey(tile)] <= kFutileCuts) return false;
  uncut_.insert(tileKey(tile));
  return true;
}

}  // namespace autoplay
