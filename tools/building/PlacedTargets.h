#pragma once
// What a floor offers the player to tap, as generation furnished it: every
// piece of furniture whose prototype carries an interaction (notes, TVs,
// vending machines, lockers, computers), in the floor's room order, then the
// room's cell order, then the cell's order. This is what stands on the walls
// and floors of a run with the same seeds; a room that was only marked for a
// note or a TV (on the ground floor, or without a free spot under its back
// wall) has none.
#include <string>
#include <vector>

class BuildingFloor;

struct PlacedTarget {
  int room = -1;     // index in the floor's rooms
  std::string kind;  // "note", "tv", "vending machine", "locker", "item locker", "computer", "target computer"
  int col = 0, row = 0;  // the building cell
  int x = 0, y = 0;      // the sub-position in the cell, 0..2 each
  std::string text;      // what a note or a TV says; empty for the others
};

std::vector<PlacedTarget> placedTargets(const BuildingFloor& floor);
