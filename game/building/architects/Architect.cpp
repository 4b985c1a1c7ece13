/*
 * Shared furnishing steps that the room kinds combine: placing cuttable pieces, dressing tables,
 * scattering loose things, and finding wall spots for extinguishers, signs, TVs, notes and soda
 * machines. Steps coordinate through the cells: solid pieces occupy sub-positions, and later steps
 * test isPositionFree, so the order of calls decides who gets a spot. Steps that look for walls
 * read boundaryCells, which initBoundaryCells must fill first; only setupTV and setupNote fill it
 * themselves when its size does not match the room. Choices made through draw come from the
 * building's own engine, while scattering and the pick of a TV or note spot use engine::lrand48.
 */
#include "game/building/architects/Architect.h"
#include "engine/base/Rand48.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/UniformDraws.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/CuttableObjectPrototype_chair.h"
#include "game/building/prototypes/WallObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"

Architect::Architect(Room* r) : room(r) {}
Architect::~Architect() = default;

void Architect::generateProtoTypes() {}
void Architect::generateProtoTypesAfterGraph() {}

// Null while the room is not on a floor or the floor has no building. setupTV, setupNote and
// tableCandidates handle that; draw and addCorridorSodaMachine dereference the result and need a
// placed room.
Building* Architect::building() const {
  return room && room->floor ? room->floor->building : nullptr;
}

// Falls back to 0, the ground floor, when the room has no floor.
int Architect::floorIndex() const {
  return room && room->floor ? room->floor->index : 0;
}

InteractionSetup Architect::makeTarget(InteractionSetup::Kind kind, bool atFrontEdge) {
  InteractionSetup setup;
  setup.kind = kind;
  // Both rectangles end at y = 0; the front-edge one is half as deep, from -15 instead of -30.
  setup.rect = atFrontEdge ? vexlo::Rect(-15, -15, 30, 15) : vexlo::Rect(-15, -30, 30, 30);
  setup.offset = vexlo::Vec2f(0, 0);
  setup.balloonOffset = atFrontEdge ? vexlo::Vec2f(-5, 35) : vexlo::Vec2f(-5, 32);
  setup.directions = {0};
  return setup;
}

// Both ends are included. Each call advances the building's engine, so adding, dropping or
// reordering a draw changes what the same seed generates from that point on.
int Architect::draw(int a, int b) const {
  return building_draws::uniformInt(building()->random, a, b);
}

bool Architect::free2(TileCell* cell, int x1, int y1, int x2, int y2) {
  return cell->isPositionFree(x1, y1) && cell->isPositionFree(x2, y2);
}

// A door offset of -1..1 becomes a sub-position of 0..2 by adding 1: a door to the right, (1, 0),
// matches (2, 1), and one above, (0, 1), matches (1, 2).
bool Architect::isDoorway(const TileCell* cell, int x, int y) {
  for (const TileCell::Offset& d : cell->getDoorDirs()) {
    if (d.dcol + 1 == x && d.drow + 1 == y) return true;
  }
  return false;
}

// Does not test whether the spot is free; that is left to the caller. The returned pointer is not
// owning: the cell holds the prototype, so it is valid only until the cell removes it.
CuttableObjectPrototype* Architect::placeCuttable(CuttableObjectPrototype::Type type, TileCell* cell, int x,
                                                  int y) {
  auto proto = CuttableObjectPrototype::create(type);
  CuttableObjectPrototype* raw = proto.get();
  cell->addLevelObject(std::move(proto), x, y);
  return raw;
}

void Architect::addOnTop(FlyingObjectPrototype::Type type, vexlo::Vec2f offset,
                         CuttableObjectPrototype* parent, TileCell* cell, int x, int y) {
  cell->addFlyingObject(FlyingObjectPrototype::create(type, offset, parent), x, y);
}

// Each of three papers appears with a chance of paperMax + 1 in ten, so 7 means 8 in ten; the red
// book has 3 in ten. Paper offsets run from -4 to 3 across and 0 to 3 up, the book's from 2 to 5
// up. Digits 8 and 9 wrap to -4 and -3, which makes those two twice as likely.
void Architect::dressTable(CuttableObjectPrototype* table, int paperMax, TileCell* cell, int x, int y) {
  for (int i = 0; i < 3; ++i) {
    if (draw(0, 9) <= paperMax) {
      // The two draws stay in separate statements because C++ does not fix the order in which
      // arguments are evaluated, and a swap would change the layout of a seed.
      const int a = draw(0, 9);
      const int b = draw(0, 9);
      addOnTop(FlyingObjectPrototype::Paper,
               vexlo::Vec2f(static_cast<float>(a % 8 - 4), static_cast<float>(b % 4)), table, cell, x, y);
    }
  }
  if (draw(0, 9) <= 2) {
    const int a = draw(0, 9);
    const int b = draw(0, 9);
    addOnTop(FlyingObjectPrototype::RedBook,
             vexlo::Vec2f(static_cast<float>(a % 8 - 4), static_cast<float>(b % 4 + 2)), table, cell, x, y);
  }
}

// Cells with doors and the start cell are left out, so a centre table blocks neither a doorway nor
// the player's start. With no building or no start cell yet, nothing is excluded on that account.
std::vector<TileCell*> Architect::tableCandidates() const {
  std::vector<TileCell*> cells;
  const TileCell* start = building() ? building()->startCell : nullptr;
  for (TileCell* cell : room->cells) {
    if (cell->getDoorDirs().empty() && cell != start && cell->isPositionFree(1, 1)) cells.push_back(cell);
  }
  return cells;
}

void Architect::spreadSchoolThings() {
  // One pick for the whole room: paper gets weight 0, 0.1, 0.2 or 0.3, so about a quarter of rooms
  // have none.
  const long k = engine::lrand48() % 4;
  spreadRandomObjects({{0.01f, FlyingObjectPrototype::RedBook},
                       {static_cast<float>(k) * 0.1f, FlyingObjectPrototype::Paper},
                       {0.002f, FlyingObjectPrototype::SpilledBackpack}});
}

TileCell* Architect::getTileCellAt(int col, int row) const {
  for (TileCell* cell : room->cells) {
    if (cell->col == col && cell->row == row) return cell;
  }
  return nullptr;
}

// Classifies all eight neighbours of each cell: open if the neighbour belongs to this room, door
// if a door leads there, otherwise wall. The list is rebuilt from scratch in the order of
// room->cells, one entry per cell, which is what the size checks in setupTV and setupNote rely on.
void Architect::initBoundaryCells() {
  static constexpr int kDirs[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}, {0, -1}, {0, 1}};
  boundaryCells.clear();
  for (TileCell* cell : room->cells) {
    BoundaryCell boundary(cell);
    const std::vector<TileCell::Offset> doorDirs = cell->getDoorDirs();
    for (const auto& d : kDirs) {
      BoundaryCell::BoundaryType type = BoundaryCell::BoundaryWall;
      if (getTileCellAt(cell->col + d[0], cell->row + d[1])) {
        type = BoundaryCell::BoundaryOpen;
      } else {
        for (const TileCell::Offset& o : doorDirs) {
          if (o.dcol == d[0] && o.drow == d[1]) type = BoundaryCell::BoundaryDoor;
        }
      }
      boundary.setBoundary(d[0], d[1], type);
    }
    boundaryCells.push_back(boundary);
  }
}

void Architect::spreadRandomObjects(
    const std::vector<std::pair<float, FlyingObjectPrototype::Type>>& weights) {
  for (TileCell* cell : room->cells) {
    const std::vector<TileCell::SubPosition> positions = cell->getFreePositions();
    for (const TileCell::SubPosition& p : positions) {
      for (const auto& [weight, type] : weights) {
        // The weight is a budget that each random fraction in 0..1 eats into; an object appears as
        // long as something is left. With 0.3, a draw of 0.1 leaves 0.2 and places one, then a
        // draw of 0.25 ends the loop. A weight of 0 never places anything. Loose things do not
        // occupy the spot, so several may share it.
        float c = weight;
        for (;;) {
          c -= static_cast<float>(static_cast<double>(engine::lrand48()) * (1.0 / 2147483648.0));
          if (c <= 0.0f) break;
          const float ox = static_cast<float>(engine::lrand48() % 10 - 5);
          const float oy = static_cast<float>(engine::lrand48() % 10 - 5);
          auto proto = FlyingObjectPrototype::create(type, vexlo::Vec2f(ox, oy), nullptr);
          if (proto->spin > 0.0f) proto->rotation = static_cast<float>(engine::lrand48() % 360);
          cell->addFlyingObject(std::move(proto), p.x, p.y);
        }
      }
    }
  }
}

// Places at most one, in the first back-wall corner that is free, trying the left side wall before
// the right.
void Architect::addExtinguisher() {
  for (const BoundaryCell& b : boundaryCells) {
    if (!b.isUnderBackWall()) continue;
    if (b.getBoundary(-1, 0) == BoundaryCell::BoundaryWall && b.cell->isPositionFree(0, 2)) {
      b.cell->addLevelObject(WallObjectPrototype::create(WallObjectPrototype::FireEx), 0, 2);
      return;
    }
    if (b.getBoundary(1, 0) == BoundaryCell::BoundaryWall && b.cell->isPositionFree(2, 2)) {
      b.cell->addLevelObject(WallObjectPrototype::create(WallObjectPrototype::FireEx), 2, 2);
      return;
    }
  }
}

void Architect::addNonSmoking() {
  for (const BoundaryCell& b : boundaryCells) {
    if (b.getBoundary(0, 1) != BoundaryCell::BoundaryDoor) continue;
    // Only the two sides are tried, since x = 1 in the top row is the doorway itself. If both are
    // taken, the search moves on to the next cell with a door above.
    for (int x : {0, 2}) {
      if (b.cell->isPositionFree(x, 2)) {
        b.cell->addLevelObject(WallObjectPrototype::create(WallObjectPrototype::NoSmoking), x, 2);
        return;
      }
    }
  }
}

// The middle spot needs only to be free, but a side spot also needs the room to continue on that
// side. Corners against a side wall are therefore not offered, which leaves them to
// addExtinguisher.
std::vector<Architect::Spot> Architect::backWallSpots() const {
  std::vector<Spot> spots;
  for (const BoundaryCell& b : boundaryCells) {
    if (!b.isUnderBackWall()) continue;
    if (b.cell->isPositionFree(1, 2)) spots.push_back({b.cell, 1, 2});
    if (b.getBoundary(-1, 0) == BoundaryCell::BoundaryOpen && b.cell->isPositionFree(0, 2))
      spots.push_back({b.cell, 0, 2});
    if (b.getBoundary(1, 0) == BoundaryCell::BoundaryOpen && b.cell->isPositionFree(2, 2))
      spots.push_back({b.cell, 2, 2});
  }
  return spots;
}

void Architect::setupTV() {
  Building* b = building();
  if (!b) return;
  const int i = floorIndex();
  if (i < b->tvFromFloor) return;
  // With tvFromFloor at 1, floors 1 and 2 go on only when the random call gives 1, and floors from
  // 3 up always pass.
  if (!(i > b->tvFromFloor + 1 || vexlo::GameEngine::instance()->getRandom_u_i(0, 1) == 1.0f)) return;
  // Rooms furnished by the base kind have not built their boundary yet.
  if (boundaryCells.size() != room->cells.size()) initBoundaryCells();
  const std::vector<Spot> spots = backWallSpots();
  if (spots.empty()) return;
  const Spot& s = spots[static_cast<std::size_t>(engine::lrand48()) % spots.size()];
  auto tv = BlockingObjectPrototype::create(BlockingObjectPrototype::TVTable);
  tv->interaction = makeTarget(InteractionSetup::Tv, false);
  tv->interaction->text = room->tvText;
  s.cell->addLevelObject(std::move(tv), s.x, s.y);
}

void Architect::setupNote() {
  Building* b = building();
  if (!b) return;
  if (boundaryCells.size() != room->cells.size()) initBoundaryCells();
  const std::vector<Spot> spots = backWallSpots();
  if (spots.empty()) return;
  // 0 and 1 give a board, 2 to 4 PosterA and 5 PosterB, but posters need a floor above
  // posterAboveFloor: with 1, floor 2 or higher. The draw comes before the floor test, so it is
  // used up on low floors too.
  const int a = draw(0, 5);
  WallObjectPrototype::Type type = WallObjectPrototype::Board;
  if (a > 1 && floorIndex() > b->posterAboveFloor)
    type = a < 5 ? WallObjectPrototype::PosterA : WallObjectPrototype::PosterB;
  const Spot& s = spots[static_cast<std::size_t>(engine::lrand48()) % spots.size()];
  auto note = WallObjectPrototype::create(type);
  note->interaction = makeTarget(InteractionSetup::Note, false);
  note->interaction->text = room->noteText;
  note->interaction->surface = type == WallObjectPrototype::Board ? "posts" : "poster";
  // What is pinned to the board can be read at once; a poster asks for an ad first.
  note->interaction->unlocked = type == WallObjectPrototype::Board;
  s.cell->addLevelObject(std::move(note), s.x, s.y);
}

void Architect::setPictures(std::string wall, std::string corner, std::string cut, std::string cornerCut,
                            std::string floor) {
  wallpaper = std::move(wall);
  wallpaperCorner = std::move(corner);
  wallpaperCut = std::move(cut);
  wallpaperCornerCut = std::move(cornerCut);
  floorPicture = std::move(floor);
}

void Architect::addSodaMachine(TileCell* cell, int x, int y) {
  auto machine = BlockingObjectPrototype::create(BlockingObjectPrototype::PipPopMachine);
  machine->interaction = makeTarget(InteractionSetup::SodaMachine, true);
  cell->addLevelObject(std::move(machine), x, y);
}

void Architect::addCorridorSodaMachine() {
  // On floors below sodaFromFloor the test stops before drawing. Above that, 2 corridors in ten go
  // on to look for a cell.
  if (floorIndex() < building()->sodaFromFloor || draw(0, 9) > 1) return;
  for (const BoundaryCell& bc : boundaryCells) {
    if (!bc.isUnderBackWall()) continue;
    // The first cell to win its one-in-ten draw ends the search, even if its spot is taken, so a
    // corridor gets at most one machine and may get none.
    if (draw(0, 9) == 0) {
      if (bc.cell->isPositionFree(1, 2)) addSodaMachine(bc.cell, 1, 2);
      return;
    }
  }
}

// At most one kind of piece is chosen per back-wall cell, and each later draw happens only if the
// earlier ones failed: 20% tree, 16% table, 6.4% trash can, about 5.8% fountain. A piece against
// the wall also needs (1, 1) free in front of it. Without fountains the last draw is not made.
void Architect::furnishCorridorBackWall(bool withFountains) {
  for (const BoundaryCell& bc : boundaryCells) {
    if (!bc.isUnderBackWall()) continue;
    TileCell* cell = bc.cell;
    const bool spot = free2(cell, 1, 2, 1, 1);
    if (draw(0, 9) <= 1) {
      if (spot) addCorridorPiece(CuttableObjectPrototype::PottedTree, cell, 1, 2);
    } else if (draw(0, 9) <= 1) {
      if (spot) addCorridorPiece(CuttableObjectPrototype::ClassRoomTable, cell, 1, 2);
      if (cell->isPositionFree(1, 1)) addCorridorChair(0, 1, cell, 1, 1);
      if (cell->isPositionFree(2, 2)) addCorridorChair(-1, 0, cell, 2, 2);
      if (cell->isPositionFree(0, 2)) addCorridorChair(1, 0, cell, 0, 2);
    } else if (draw(0, 9) == 0) {
      if (spot) addCorridorPiece(CuttableObjectPrototype::TrashCan, cell, 1, 2);
    } else if (withFountains && draw(0, 9) == 0) {
      if (spot) addCorridorPiece(CuttableObjectPrototype::WaterFountain, cell, 1, 2);
    }
  }
}

void Architect::addCorridorPiece(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y) {
  CuttableObjectPrototype* piece = placeCuttable(type, cell, x, y);
  if (type == CuttableObjectPrototype::ClassRoomTable) dressTable(piece, 7, cell, x, y);
}

void Architect::addCorridorChair(int sideways, int depthwise, TileCell* cell, int x, int y) {
  // One chair in three is left out. Of those placed, colour 0 comes up 7 times in 12 (1/6 at once,
  // plus half of the other 5/6) and colour 1 the remaining 5.
  if (draw(0, 2) == 0) return;
  int colour = draw(0, 5);
  if (colour != 0) colour = draw(0, 1);
  cell->addLevelObject(CuttableObjectPrototype_chair::create(colour, sideways, depthwise), x, y);
}

void Architect::placeTablesAndBackWall(const PlacePiece& place) {
  std::vector<TileCell*> candidates = tableCandidates();
  for (int i = 0; i < 2 && !candidates.empty(); ++i) {
    // The digit wraps round the list: with 4 candidates, indices 0 and 1 come up three times in
    // ten and 2 and 3 twice. Beyond ten candidates only the first ten can be picked. Erasing the
    // chosen cell keeps both tables from landing in the same one.
    const std::size_t k = static_cast<std::size_t>(draw(0, 9)) % candidates.size();
    place(CuttableObjectPrototype::ClassRoomTable, candidates[k], 1, 1);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
  }
  for (const BoundaryCell& bc : boundaryCells) {
    if (!bc.isUnderBackWall()) continue;
    // The draw comes before the test for free spots, so it is used up whether or not the piece
    // fits. A centre table already at (1, 1) keeps its cell from getting a back-wall piece.
    if (draw(0, 9) <= 1 && free2(bc.cell, 1, 2, 1, 1)) place(CuttableObjectPrototype::PottedTree, bc.cell, 1, 2);
    if (draw(0, 9) <= 1 && free2(bc.cell, 1, 2, 1, 1))
      place(CuttableObjectPrototype::ClassRoomTable, bc.cell, 1, 2);
  }
}

void Architect::addSeatedPiece(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y,
                               bool onlyInRowOne, const PlaceChair& chair) {
  CuttableObjectPrototype* piece = placeCuttable(type, cell, x, y);
  if (type != CuttableObjectPrototype::ClassRoomTable) return;
  dressTable(piece, 7, cell, x, y);
  // With onlyInRowOne set, a table against the back wall at y = 2 is dressed but gets no chairs.
  if (onlyInRowOne && y != 1) return;
  // The chair spots are fixed around the cell's centre, and each pair of numbers is the step from
  // the chair towards it: a chair at (0, 1) gets (1, 0). A table at (1, 2) occupies the last spot
  // itself, so that chair is skipped.
  if (cell->isPositionFree(0, 1)) chair(1, 0, cell, 0, 1);
  if (cell->isPositionFree(2, 1)) chair(-1, 0, cell, 2, 1);
  if (cell->isPositionFree(1, 0)) chair(0, 1, cell, 1, 0);
  if (cell->isPositionFree(1, 2)) chair(0, -1, cell, 1, 2);
}
