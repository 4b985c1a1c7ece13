#pragma once
// The kind of a room: what it looks like (its wall and floor pictures) and
// what it is furnished with. The classifier picks one per room.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/building/architects/BoundaryCell.h"
#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "game/building/prototypes/InteractionSetup.h"
#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Vec2f.h"

class Building;
class LevelObjectPrototype;
class Room;
class TileCell;

class Architect {
 public:
  explicit Architect(Room* room);
  // Places the room's prototypes; nothing in the base kind.
  virtual void generateProtoTypes();
  // Runs after the route is known; nothing in the base kind.
  virtual void generateProtoTypesAfterGraph();
  virtual ~Architect();
  Architect(const Architect&) = delete;
  Architect& operator=(const Architect&) = delete;

  // Called on rooms the route marked for a TV or a note, on floors above the
  // ground floor, after the room is furnished. The set or the note goes on a
  // free spot under the back wall; the room's tvText / noteText is what it
  // will show once its interaction is attached.
  void setupTV();
  void setupNote();

  // The room's cell at (col, row), or null.
  TileCell* getTileCellAt(int col, int row) const;
  void initBoundaryCells();
  // Loose things scattered over the free sub-positions: per pair, on
  // average about `weight` of that type per sub-position for small weights.
  void spreadRandomObjects(const std::vector<std::pair<float, FlyingObjectPrototype::Type>>& weights);
  // At most one fire extinguisher, in a corner under the back wall.
  void addExtinguisher();
  // At most one no-smoking sign, beside a door in the back wall.
  void addNonSmoking();

  std::string wallpaper;
  std::string wallpaperCorner;
  std::string wallpaperCut;
  std::string wallpaperCornerCut;
  std::string floorPicture;
  std::vector<BoundaryCell> boundaryCells;
  Room* room = nullptr;

 protected:
  struct Spot {
    TileCell* cell = nullptr;
    int x = 0;
    int y = 0;
  };
  void setPictures(std::string wall, std::string corner, std::string cut, std::string cornerCut,
                   std::string floor);
  Building* building() const;
  int floorIndex() const;
  // The interaction target a piece of furniture carries, always used from in
  // front: before a table or a wall decoration, or at a machine's or a
  // locker's front edge. The level makes the target from it.
  static InteractionSetup makeTarget(InteractionSetup::Kind kind, bool atFrontEdge);
  // A draw in [a, b] from the building's random source.
  int draw(int a, int b) const;
  // Free spots under the back wall, where a TV or a note may go.
  std::vector<Spot> backWallSpots() const;
  static bool free2(TileCell* cell, int x1, int y1, int x2, int y2);
  // Whether (x, y) is the inner tile of one of the cell's doorways. A slash
  // never reaches into another room, so furniture there could be cut only
  // from this side and would shut the door to anyone coming in.
  static bool isDoorway(const TileCell* cell, int x, int y);
  // Places a cuttable piece at (x, y) and returns it (still owned by the cell).
  static CuttableObjectPrototype* placeCuttable(CuttableObjectPrototype::Type type, TileCell* cell, int x,
                                                int y);
  // A loose thing lying on `parent`, added at the parent's sub-position.
  static void addOnTop(FlyingObjectPrototype::Type type, vexlo::Vec2f offset, CuttableObjectPrototype* parent,
                       TileCell* cell, int x, int y);
  // Three tries at a paper (a draw in [0, 9] <= paperMax each), then one at a
  // red book (<= 2), all lying on `table`.
  void dressTable(CuttableObjectPrototype* table, int paperMax, TileCell* cell, int x, int y);
  // Cells for a free-standing table: no door, not the start cell, (1, 1) free.
  std::vector<TileCell*> tableCandidates() const;
  // The classroom's loose things: red books, a random amount of paper, backpacks.
  void spreadSchoolThings();

  // Shared by the two corridors.
  // A PipPopMachine with the soda machine's target at (x, y).
  static void addSodaMachine(TileCell* cell, int x, int y);
  // On floors from sodaFromFloor, after a draw in [0, 9] <= 1: the first
  // cell under a back wall whose draw in [0, 9] is 0 gets a soda machine at
  // (1, 2) if that is free.
  void addCorridorSodaMachine();
  // Per cell under a back wall, draws in [0, 9] one after another: a potted
  // tree, a dressed table with its chairs, a trash can and, withFountains, a
  // water fountain at (1, 2) when (1, 2) and (1, 1) are free.
  void furnishCorridorBackWall(bool withFountains);
  // A cuttable piece; a ClassRoomTable gets papers and maybe a red book.
  void addCorridorPiece(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y);
  // Sometimes no chair; otherwise mostly red or green, rarely blue.
  void addCorridorChair(int sideways, int depthwise, TileCell* cell, int x, int y);

  // Shared by the first and the last room: two tables among
  // tableCandidates(), then per cell under a back wall a potted tree and a
  // table, each on a draw in [0, 9] <= 1 with (1, 2) and (1, 1) free; every
  // piece through the room's own `place`.
  using PlacePiece = std::function<void(CuttableObjectPrototype::Type, TileCell*, int x, int y)>;
  void placeTablesAndBackWall(const PlacePiece& place);
  // A cuttable piece at (x, y) for the rooms with seated tables (first,
  // last, study room); a ClassRoomTable gets papers and maybe a red book,
  // then, unless onlyInRowOne and y is not 1, a chair through the room's own
  // `chair` on each free side of (1, 1).
  using PlaceChair = std::function<void(int sideways, int depthwise, TileCell*, int x, int y)>;
  void addSeatedPiece(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y, bool onlyInRowOne,
                      const PlaceChair& chair);
};
