/*
 * Draws a building as text: a header with start, target and route, then each floor from the top
 * down as a map with a legend. renderFloor() fills a character canvas with cell contents and
 * walls, adds the corners in a second pass, then trims the lines and appends one legend entry per
 * room. Room numbers are positions in the floor's room list, which is what ties map, legend and
 * route together.
 */
#include "tools/building/BuildingTextMap.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/building/Building.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/building/rooms/Room_stair.h"
#include "tools/building/PlacedTargets.h"
#include "tools/building/RoomKindName.h"

namespace {

// Cuts the result at 511 characters. Text of open length is therefore appended as a string, as is
// done with quoted() below. Arguments must match the printf format.
std::string format(const char* fmt, auto... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, fmt, args...);
  return buffer;
}

// Compares addresses; -1 if the floor doesn't own the room.
int roomIndex(const BuildingFloor& floor, const Room* room) {
  for (std::size_t i = 0; i < floor.rooms.size(); ++i) {
    if (floor.rooms[i].get() == room) return static_cast<int>(i);
  }
  return -1;
}

// Newlines as \n so that a text stays on its legend line.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      // Escaped so that the closing quote can't be mistaken for one inside the text.
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Searches only the doors listed by a's room, and accepts the two cells in either order. A missing
// cell, or a without a room, means no door.
bool hasDoorBetween(const TileCell* a, const TileCell* b) {
  if (!a || !b || !a->room) return false;
  for (const Door* door : a->room->doors) {
    if ((door->cellA == a && door->cellB == b) || (door->cellA == b && door->cellB == a)) return true;
  }
  return false;
}

// A dot means there is no floor in that direction, x a blocked way, and otherwise the given arrow
// is shown.
char stairMark(bool exists, bool blocked, char open) {
  if (!exists) return '.';
  return blocked ? 'x' : open;
}

std::string renderFloor(const Building& building, const BuildingFloor& floor) {
  const int w = floor.width;
  const int h = floor.height;
  const int lastFloor = static_cast<int>(building.floors.size()) - 1;
  auto onRoute = [&](const Room* room) {
    return std::find(building.routeRooms.begin(), building.routeRooms.end(), room) !=
           building.routeRooms.end();
  };
  // The range check lets the wall code ask for neighbours beyond the edge and get null.
  auto cellAt = [&](int col, int row) -> const TileCell* {
    if (col < 0 || row < 0 || col >= w || row >= h) return nullptr;
    return floor.getTileCell(col, row);
  };

  // A cell takes 4 columns and 2 lines, sharing its borders with its neighbours, plus one closing
  // border: 3 x 2 cells need 13 x 5 characters.
  const int textW = 4 * w + 1;
  const int textH = 2 * h + 1;
  std::vector<std::string> text(textH, std::string(textW, ' '));
  auto lineOf = [&](int row) { return 2 * (h - 1 - row) + 1; };

  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const TileCell* cell = cellAt(col, row);
      const int y = lineOf(row);
      const int x = 4 * col + 1;
      if (cell && cell->room) {
        std::string content;
        if (const auto* stair = dynamic_cast<const Room_stair*>(cell->room)) {
          content += stairMark(floor.index < lastFloor, stair->upBlocked, '^');
          content += stairMark(floor.index > 0, stair->downBlocked, 'v');
          content += onRoute(stair) ? '*' : ' ';
        } else {
          // The content must be exactly three characters or the replace below would shift the
          // line. Hence the remainder: room 105 shows as 05.
          content = format("%02d", roomIndex(floor, cell->room) % 100);
          // S and T take the place of the route star.
          if (cell == building.startCell) {
            content += 'S';
          } else if (cell == building.targetCell) {
            content += 'T';
          } else {
            content += onRoute(cell->room) ? '*' : ' ';
          }
        }
        text[y].replace(x, 3, content);
      }
      // The wall to the right of this position, and the wall above it.
      const TileCell* right = cellAt(col + 1, row);
      // One side is enough, so a cell whose left neighbour is missing gets its wall while that
      // empty position is visited.
      if (cell || right) {
        char c = '|';
        if (cell && right && cell->room == right->room) c = ' ';
        // Tested last, so a door wins over both the wall and the open gap.
        if (hasDoorBetween(cell, right)) c = 'D';
        text[y][x + 3] = c;
      }
      // The outer left border, and the bottom one further down, have no neighbouring position that
      // would draw them.
      if (col == 0 && cell) text[y][0] = '|';
      const TileCell* above = cellAt(col, row + 1);
      if (cell || above) {
        std::string wall = "---";
        if (cell && above && cell->room == above->room) wall = "   ";
        if (hasDoorBetween(cell, above)) wall = " D ";
        text[y - 1].replace(x, 3, wall);
      }
      if (row == 0 && cell) text[y + 1].replace(x, 3, "---");
    }
  }
  // Corners where walls meet.
  for (int y = 0; y < textH; y += 2) {
    for (int x = 0; x < textW; x += 4) {
      const bool left = x > 0 && text[y][x - 1] == '-';
      const bool right = x + 1 < textW && text[y][x + 1] == '-';
      const bool up = y > 0 && (text[y - 1][x] == '|' || text[y - 1][x] == 'D');
      const bool down = y + 1 < textH && (text[y + 1][x] == '|' || text[y + 1][x] == 'D');
      if (left || right || up || down) text[y][x] = '+';
    }
  }

  std::string out =
      format("Floor %d  preset %s  music %s  rooms %zu  doors %zu\n", floor.index, floor.colorPreset.c_str(),
             floor.bgm.c_str(), floor.rooms.size(), floor.doors.size());
  for (auto& line : text) {
    // For a blank line the search gives npos, and adding 1 wraps to 0, so the whole line is
    // cleared.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  const std::vector<PlacedTarget> placed = placedTargets(floor);
  for (std::size_t i = 0; i < floor.rooms.size(); ++i) {
    const Room& room = *floor.rooms[i];
    int zombies[3] = {0, 0, 0};
    for (const TileCell* cell : room.cells) {
      for (const auto& p : cell->objects) {
        // Types outside 0 to 2 are counted in the nearest of the three tallies, which keeps the
        // index in range.
        if (const auto* z = dynamic_cast<const ZombiePrototype*>(p.get()))
          ++zombies[std::clamp(z->zombieType, 0, 2)];
      }
    }
    out += format("  %02zu %-15s cells %2zu  rect (%d,%d %dx%d)  doors %zu", i, roomKindName(room),
                  room.cells.size(), static_cast<int>(room.rect.origin.x),
                  static_cast<int>(room.rect.origin.y), static_cast<int>(room.rect.size.width),
                  static_cast<int>(room.rect.size.height), room.doors.size());
    if (const auto* stair = dynamic_cast<const Room_stair*>(&room)) {
      // The position is that of the stair's first cell, so the room needs at least one.
      out += format("  at (%d,%d) %s", stair->cells.front()->col, stair->cells.front()->row,
                    stair->direction.dirY > 0 ? "below" : "above");
      if (stair->upBlocked) out += "  up blocked";
      if (stair->downBlocked) out += "  down blocked";
    }
    if (zombies[0] + zombies[1] + zombies[2] > 0) {
      out += format("  zombies %d/%d/%d", zombies[0], zombies[1], zombies[2]);
    }
    if (onRoute(&room)) out += "  route";
    out += "\n";
    for (const PlacedTarget& t : placed) {
      if (t.room != static_cast<int>(i)) continue;
      out += format("       %s at (%d,%d) %d,%d", t.kind.c_str(), t.col, t.row, t.x, t.y);
      if (t.kind == "note" || t.kind == "tv") out += " " + quoted(t.text);
      out += "\n";
    }
  }
  return out;
}

}  // namespace

std::string BuildingTextMap::render(const Building& building) {
  std::string out = format("Building of %zu floors, %d x %d cells\n", building.floors.size(), building.width,
                           building.height);
  auto describeCell = [](const TileCell* cell) {
    if (!cell) return std::string("none");
    return format("floor %d (%d,%d)", cell->floor->index, cell->col, cell->row);
  };
  out += "Start " + describeCell(building.startCell) + "  target " + describeCell(building.targetCell) + "\n";
  out += "Route";
  for (const Room* room : building.routeRooms) {
    // Floor index, then room number, looked up in the room's own floor: 1:04 is room 4 on floor 1.
    out += format(" %d:%02d", room->floor->index, roomIndex(*room->floor, room));
  }
  out += "\n\n";
  // Walked backwards so that higher floors appear above lower ones, as rows do within a map.
  for (auto it = building.floors.rbegin(); it != building.floors.rend(); ++it) {
    out += renderFloor(building, **it);
    out += "\n";
  }
  return out;
}
