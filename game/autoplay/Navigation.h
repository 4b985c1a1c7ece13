#pragma once
// How the bot finds its way. Over the building's cells: a walkability map
// per floor (which cell leads to which: within a room, through a door not
// found shut, up or down the stair links left open) and the distance field
// to the target over it, both kept until a door is found shut or the
// building changes, instead of a search over the whole building on every
// step. Over the loaded tiles of her floor: the tiles she can stand on, the
// straight lines she can run or dash along, and a breadth-first search
// from her tile to the best-scored one. It also keeps what the bot learned
// on the way: doors shut from one side, furniture that strokes do not cut.
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "game/autoplay/BotTuning.h"
#include "game/objects/geometry/Vec2f.h"

class Building;
class BuildingFloor;
class Level;
class Player;
class Tile;
class TileCell;

namespace autoplay {

// A number per cell of each floor of a building (none where unset).
class CellField {
 public:
  static constexpr int kNone = -1;
  void reset(const Building& building);
  int get(int floor, int col, int row) const;
  void set(int floor, int col, int row, int value);
  bool has(int floor, int col, int row) const { return get(floor, col, row) != kNone; }

 private:
  struct Grid {
    int width = 0, height = 0;
    std::vector<int> values;
  };
  std::vector<Grid> floors_;
};

class Navigation {
 public:
  // The tiles a search reached, each with the tile it was reached from.
  using Reached = std::map<Key, Key>;
  struct Search {
    Reached from;
    Tile* best = nullptr;
    int bestScore = 1 << 30;
  };
  // A tile's score for the search: lower is better; -1 is a goal that ends it.
  using Score = std::function<int(const Tile*)>;
  static constexpr int kUnreachable = 1 << 29;

  // Cell distances to the building's target cell, over rooms, doors and the
  // stair links left open (an open link off the route leads to a dead end,
  // and the way on may be back down).
  const CellField& routeField(Building& building);
  // The cells of her floor next to one: of its room, or through a door not found shut.
  const std::vector<TileCell*>& floorLinks(Building& building, const TileCell* cell);
  // Cell distances from `from` over her floor's links, as far as `limit`
  // (or the whole floor); the visit stops early once `stop` holds for a
  // cell, which it returns.
  TileCell* floorDistances(Building& building, TileCell* from, int limit, CellField& out,
                           const std::function<bool(TileCell*)>& stop);
  // A tile's distance by `field`: its cell's, or for stairs the cell they lead to.
  static int cellScore(const CellField& field, int floor, const Tile* tile);

  // Breadth first over the loaded tiles of her floor she can stand on, from `start`.
  Search search(Level& level, Player& player, Tile* start, const Score& score) const;

  // Every point of the segment is free for a walk (or, `slashing`, for a dash).
  bool lineIsClear(Level& level, vexlo::Vec2f from, vexlo::Vec2f to, bool slashing = false) const;
  bool walkable(Level& level, const Tile* tile) const;
  static CellKey tileKey(const Tile* tile);

  // The way the search found from `from` to tiles scored better than
  // `bestScore` is shut from this side: forgets those doors.
  void forgetShutDoors(Level& level, int floor, const Reached& from, const Score& score, int bestScore);
  // The door between two cells of a floor is shut, both ways: the
  // walkability map and the route's field are made again when next asked for.
  void shutDoor(int floor, const TileCell& a, const TileCell& b);
  // A stroke at furniture on the way; true once strokes have not cut it so
  // often that it counts as in the way for good.
  bool futileCut(const Tile* tile);

 private:
  bool linksCurrent(const Building& building) const;
  void buildLinks(Building& building);

  // Doors found shut from one side: floor, cell, cell beyond.
  std::set<std::tuple<int, int, int, int, int>> shutDoors_;
  // Strokes at furniture tiles, and the tiles whose furniture strokes did not cut.
  // (Tiles go when their rooms are flushed: kept by floor, column and row.)
  std::map<CellKey, int> cutStrokes_;
  std::set<CellKey> uncut_;
  // The walkability map and the route's distance field, and what they were made for.
  const Building* linksFor_ = nullptr;
  std::size_t linksShutDoors_ = 0;
  bool routeCurrent_ = false;
  std::vector<std::vector<std::vector<TileCell*>>> floorLinks_;  // floor, cell: the cells it leads to
  std::vector<std::vector<std::vector<TileCell*>>> stairLinks_;  // floor, cell: above, then below
  CellField route_;
};

}  // namespace autoplay
