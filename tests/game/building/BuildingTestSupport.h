#pragma once
// Shared helpers of the building tests: hand-drawn floors and the walkable
// graph of a generated building, rebuilt independently of the generator.
#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/rooms/Room_stair.h"

namespace building_test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

inline bool isStair(const Room* room) {
  return dynamic_cast<const Room_stair*>(room) != nullptr;
}

// A floor drawn as text, the top line being the top row. Letters are rooms,
// '^' a stair below the footprint (pointing up into it), 'v' a stair above
// it, '+' a cell that no room owns yet, '.' no cell. Stairs are added first, then the lettered rooms in the
// order their letters first appear; cells are claimed row by row from row 0,
// left to right.
struct DrawnFloor {
  std::unique_ptr<BuildingFloor> floor;
  std::map<char, Room*> rooms;
};

inline DrawnFloor drawFloor(Building& building, const std::vector<std::string>& picture) {
  DrawnFloor result;
  result.floor = std::make_unique<BuildingFloor>();
  BuildingFloor& floor = *result.floor;
  floor.building = &building;
  const int h = static_cast<int>(picture.size());
  const int w = static_cast<int>(picture[0].size());
  floor.init(w, h);
  std::map<char, std::vector<TileCell*>> cells;
  std::vector<char> order;
  std::vector<std::pair<char, Room_stair::Direction>> stairs;
  for (int row = 0; row < h; ++row) {
    const std::string& line = picture[h - 1 - row];
    for (int col = 0; col < w; ++col) {
      const char c = line[col];
      if (c == '.' || c == ' ') continue;
      floor.setTileCell(col, row, std::make_unique<TileCell>());
      TileCell* cell = floor.getTileCell(col, row);
      if (c == '+') continue;
      if (c == '^' || c == 'v') {
        const char key = static_cast<char>('0' + stairs.size());
        stairs.emplace_back(key, Room_stair::Direction{0, c == '^' ? 1 : -1});
        cells[key].push_back(cell);
        continue;
      }
      if (!cells.count(c)) order.push_back(c);
      cells[c].push_back(cell);
    }
  }
  for (auto& [key, direction] : stairs) {
    auto room = std::make_unique<Room_stair>(direction);
    room->init();
    room->setTileCells(cells[key]);
    result.rooms[key] = floor.addRoom(std::move(room));
  }
  for (char c : order) {
    auto room = std::make_unique<Room>();
    room->init();
    room->setTileCells(cells[c]);
    result.rooms[c] = floor.addRoom(std::move(room));
  }
  return result;
}

inline int doorsBetween(const Room* a, const Room* b) {
  int n = 0;
  for (const Door* door : a->doors) {
    const Room* other = door->cellA->room == a ? door->cellB->room : door->cellA->room;
    if (other == b) ++n;
  }
  return n;
}

// Pairs of rooms that touch (a stair only through a neighbour in its column).
inline std::set<std::pair<const Room*, const Room*>> adjacentPairs(const BuildingFloor& floor) {
  std::set<std::pair<const Room*, const Room*>> pairs;
  for (int row = 0; row < floor.height; ++row) {
    for (int col = 0; col < floor.width; ++col) {
      const TileCell* cell = floor.getTileCell(col, row);
      if (!cell) continue;
      for (const TileCell* n : floor.getNeighborCells(col, row)) {
        if (n->room == cell->room) continue;
        if ((isStair(n->room) || isStair(cell->room)) && n->col != cell->col) continue;
        pairs.insert(std::minmax<const Room*>(cell->room, n->room));
      }
    }
  }
  return pairs;
}

// What the player can walk: doors that exist and stair links blocked on
// neither side.
class WalkGraph {
 public:
  struct Step {
    const Room* to;
    const Door* door;  // null for stairs
  };

  explicit WalkGraph(const Building& building) {
    for (const auto& floor : building.floors) {
      for (const auto& room : floor->rooms) steps[room.get()];
      for (const auto& door : floor->doors) {
        steps[door->cellA->room].push_back({door->cellB->room, door.get()});
        steps[door->cellB->room].push_back({door->cellA->room, door.get()});
      }
    }
    for (std::size_t i = 0; i + 1 < building.floors.size(); ++i) {
      for (const auto& room : building.floors[i]->rooms) {
        const auto* stair = dynamic_cast<const Room_stair*>(room.get());
        if (!stair) continue;
        const TileCell* cell = stair->cells.front();
        const TileCell* upper = building.floors[i + 1]->getTileCell(cell->col, cell->row);
        const auto* up = upper ? dynamic_cast<const Room_stair*>(upper->room) : nullptr;
        if (!up || stair->upBlocked || up->downBlocked) continue;
        steps[stair].push_back({up, nullptr});
        steps[up].push_back({stair, nullptr});
      }
    }
  }

  // Number of steps from source to every room it reaches.
  std::map<const Room*, int> distancesFrom(const Room* source) const {
    std::map<const Room*, int> dist;
    std::deque<const Room*> queue{source};
    dist[source] = 0;
    while (!queue.empty()) {
      const Room* r = queue.front();
      queue.pop_front();
      for (const Step& s : steps.at(r)) {
        if (dist.count(s.to)) continue;
        dist[s.to] = dist[r] + 1;
        queue.push_back(s.to);
      }
    }
    return dist;
  }

  std::map<const Room*, std::vector<Step>> steps;
};

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      result.push_back(text.substr(start));
      break;
    }
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

}  // namespace building_test
