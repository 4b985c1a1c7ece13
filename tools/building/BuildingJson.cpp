/*
 * Turns a building into one JSON tree, and that tree into text. describe() walks the floors and
 * hands each to describeFloor(), which replaces pointers to rooms and doors by their positions in
 * the floor's lists, so the result no longer depends on the building. write() is a separate step
 * that works on any JSON value and leaves the layout to the recursive writeValue(). The ordered
 * JSON type keeps keys as inserted, so the order of the initialisers below is the order in the
 * output.
 */
#include "tools/building/BuildingJson.h"

#include <algorithm>

#include "game/building/Building.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/building/rooms/Room_stair.h"
#include "tools/building/PlacedTargets.h"
#include "tools/building/RoomKindName.h"

using json = nlohmann::ordered_json;

namespace {

// Compares addresses, so a room of another floor, or null, gives -1. Pass the floor that owns the
// room.
int roomIndex(const BuildingFloor& floor, const Room* room) {
  for (std::size_t i = 0; i < floor.rooms.size(); ++i) {
    if (floor.rooms[i].get() == room) return static_cast<int>(i);
  }
  return -1;
}

// The same search for doors, with -1 for one that this floor doesn't own.
int doorIndex(const BuildingFloor& floor, const Door* door) {
  for (std::size_t i = 0; i < floor.doors.size(); ++i) {
    if (floor.doors[i].get() == door) return static_cast<int>(i);
  }
  return -1;
}

// A missing cell becomes JSON null, so the key is still present.
json cellRef(const TileCell* cell) {
  if (!cell) return nullptr;
  return json{{"floor", cell->floor->index}, {"col", cell->col}, {"row", cell->row}};
}

json describeFloor(const Building& building, const BuildingFloor& floor) {
  json grid = json::array();
  for (int row = 0; row < floor.height; ++row) {
    json line = json::array();
    for (int col = 0; col < floor.width; ++col) {
      const TileCell* cell = floor.getTileCell(col, row);
      // A position without a cell and a cell without a room both come out as -1.
      line.push_back(cell && cell->room ? roomIndex(floor, cell->room) : -1);
    }
    grid.push_back(line);
  }

  // Fetched once for the whole floor; the room loop below picks out its own by index.
  const std::vector<PlacedTarget> placed = placedTargets(floor);
  json rooms = json::array();
  for (std::size_t i = 0; i < floor.rooms.size(); ++i) {
    const Room& room = *floor.rooms[i];
    json r;
    r["index"] = static_cast<int>(i);
    r["kind"] = roomKindName(room);
    json cells = json::array();
    // Two plain numbers in braces make an array, [col, row]. Pairs that start with a string, as in
    // "rect" below, make an object.
    for (const TileCell* cell : room.cells) cells.push_back({cell->col, cell->row});
    r["cells"] = cells;
    r["rect"] = {{"x", static_cast<int>(room.rect.origin.x)},
                 {"y", static_cast<int>(room.rect.origin.y)},
                 {"w", static_cast<int>(room.rect.size.width)},
                 {"h", static_cast<int>(room.rect.size.height)}};
    json doors = json::array();
    for (const Door* door : room.doors) doors.push_back(doorIndex(floor, door));
    r["doors"] = doors;
    // These three keys exist only on stair rooms, so a reader has to allow for their absence.
    if (const auto* stair = dynamic_cast<const Room_stair*>(&room)) {
      r["direction"] = {stair->direction.dirX, stair->direction.dirY};
      r["upBlocked"] = stair->upBlocked;
      r["downBlocked"] = stair->downBlocked;
    }
    r["onRoute"] =
        std::find(building.routeRooms.begin(), building.routeRooms.end(), &room) != building.routeRooms.end();
    // What hangs on the walls and stands in the room for the player to tap,
    // as furnished (a room only marked for a note or a TV may have none).
    json targets = json::array();
    for (const PlacedTarget& t : placed) {
      if (t.room != static_cast<int>(i)) continue;
      json target{{"kind", t.kind}, {"cell", {t.col, t.row}}, {"at", {t.x, t.y}}};
      // Other kinds get no "text" key at all, not an empty one.
      if (t.kind == "note" || t.kind == "tv") target["text"] = t.text;
      targets.push_back(target);
    }
    r["targets"] = targets;
    json zombies = json::array();
    for (const TileCell* cell : room.cells) {
      for (const auto& p : cell->objects) {
        if (const auto* z = dynamic_cast<const ZombiePrototype*>(p.get())) {
          zombies.push_back({cell->col, cell->row, z->tileX, z->tileY, z->zombieType});
        }
      }
    }
    r["zombies"] = zombies;
    rooms.push_back(r);
  }

  json doors = json::array();
  for (const auto& door : floor.doors) {
    // "rooms" follows the order of "a" and "b": its first index owns cell a, its second cell b.
    // Both cells must be set.
    doors.push_back({{"a", {door->cellA->col, door->cellA->row}},
                     {"b", {door->cellB->col, door->cellB->row}},
                     {"rooms", {roomIndex(floor, door->cellA->room), roomIndex(floor, door->cellB->room)}}});
  }

  // Links from this floor's stairs to the stairs above them.
  json links = json::array();
  // On the top floor nothing lies above and the list stays empty: with 3 floors, index 2 gives 3,
  // which is not below 3. This relies on a floor's index being its position in building.floors.
  const std::size_t above = static_cast<std::size_t>(floor.index) + 1;
  if (above < building.floors.size()) {
    const BuildingFloor& upper = *building.floors[above];
    for (const auto& room : floor.rooms) {
      const auto* stair = dynamic_cast<const Room_stair*>(room.get());
      if (!stair) continue;
      // The first cell stands for the stair's position, so a stair room must have at least one.
      const TileCell* cell = stair->cells.front();
      const TileCell* upperCell = upper.getTileCell(cell->col, cell->row);
      // Casting a null room gives null, so no cell, no room and a room of another type all count
      // as no stair above.
      const auto* upperStair = upperCell ? dynamic_cast<const Room_stair*>(upperCell->room) : nullptr;
      // Without a stair above, the link is still listed, with upperRoom -1 and downBlocked true.
      links.push_back({{"col", cell->col},
                       {"row", cell->row},
                       {"room", roomIndex(floor, stair)},
                       {"upperRoom", upperStair ? roomIndex(upper, upperStair) : -1},
                       {"upBlocked", stair->upBlocked},
                       {"downBlocked", upperStair ? upperStair->downBlocked : true}});
    }
  }

  return json{{"index", floor.index}, {"colorPreset", floor.colorPreset},
              {"bgm", floor.bgm},     {"bgmVolume", floor.bgmVolume},
              {"cells", grid},        {"rooms", rooms},
              {"doors", doors},       {"stairLinks", links}};
}

void writeValue(const json& value, int indent, std::string& out) {
  const std::string flat = value.dump();
  // Kept on one line if it fits in 100 characters with its indent: at indent 4, 96 characters fit
  // and 97 are split. Scalars and empty containers can't be split and stay flat at any length.
  if (flat.size() + static_cast<std::size_t>(indent) <= 100 || !value.is_structured() || value.empty()) {
    out += flat;
    return;
  }
  const std::string pad(static_cast<std::size_t>(indent) + 2, ' ');
  if (value.is_array()) {
    out += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
      out += pad;
      writeValue(value[i], indent + 2, out);
      out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
    return;
  }
  out += "{\n";
  std::size_t i = 0;
  for (auto it = value.begin(); it != value.end(); ++it, ++i) {
    // Dumping the key as a JSON string adds its quotes and escapes.
    out += pad + json(it.key()).dump() + ": ";
    writeValue(it.value(), indent + 2, out);
    out += i + 1 < value.size() ? ",\n" : "\n";
  }
  out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
}

}  // namespace

json BuildingJson::describe(const Building& building, int seed, std::optional<long long> engineSeed) {
  json route = json::array();
  for (const Room* room : building.routeRooms) {
    // A route can cross floors, so the index is looked up in the room's own floor.
    route.push_back({{"floor", room->floor->index}, {"room", roomIndex(*room->floor, room)}});
  }
  json floors = json::array();
  for (const auto& floor : building.floors) floors.push_back(describeFloor(building, *floor));
  return json{{"seed", seed},
              {"engineSeed", engineSeed ? json(*engineSeed) : json(nullptr)},
              {"floorCount", building.floors.size()},
              {"width", building.width},
              {"height", building.height},
              {"start", cellRef(building.startCell)},
              {"target", cellRef(building.targetCell)},
              {"route", route},
              {"floors", floors}};
}

std::string BuildingJson::write(const json& value) {
  std::string out;
  writeValue(value, 0, out);
  out += "\n";
  return out;
}
