#pragma once
// A building as JSON: per floor the cell grid ("cells": one array per row,
// row 0 first, holding the index of the room that owns each cell or -1 where
// the footprint has none), the rooms (kind, cells in claiming order, largest
// rectangle, door indices, the interaction targets as furnished (kind, cell,
// sub-position and, for notes and TVs, the text), zombies as [col, row, x, y,
// type]), the doors and the stair links to the floor above with their
// blocked flags; the start and target cells and the route's rooms in
// walking order. Rooms and doors are numbered in their floor's order.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class Building;

class BuildingJson {
 public:
  // seed and engineSeed are recorded as given (engineSeed null when the
  // engine was seeded from the clock).
  static nlohmann::ordered_json describe(const Building& building, int seed,
                                         std::optional<long long> engineSeed);
  // Indented, with short arrays and objects kept on one line, so that a dump
  // diffs well.
  static std::string write(const nlohmann::ordered_json& value);
};
