/*
 * Flattens a floor's furniture into plain records by walking rooms, cells and prototypes in nested
 * order, with nothing sorted or merged.
 */
#include "tools/building/PlacedTargets.h"

#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/InteractionSetup.h"
#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/rooms/Room.h"

namespace {

const char* kindName(InteractionSetup::Kind kind) {
  switch (kind) {
    case InteractionSetup::Tv:
      return "tv";
    case InteractionSetup::Note:
      return "note";
    case InteractionSetup::SodaMachine:
      return "vending machine";
    case InteractionSetup::Locker:
      return "locker";
    case InteractionSetup::GetItem:
      return "item locker";
    case InteractionSetup::FbDesktop:
      return "computer";
    case InteractionSetup::FinalDesktop:
      return "target computer";
  }
  // Reached only by a value outside the cases above; without a default label, compilers can warn
  // about an unhandled enumerator.
  return "unknown";
}

}  // namespace

std::vector<PlacedTarget> placedTargets(const BuildingFloor& floor) {
  std::vector<PlacedTarget> out;
  for (std::size_t i = 0; i < floor.rooms.size(); ++i) {
    for (const TileCell* cell : floor.rooms[i]->cells) {
      for (const auto& prototype : cell->objects) {
        // Skipping furniture without an interaction also keeps the dereference below valid.
        if (!prototype->interaction) continue;
        const InteractionSetup& setup = *prototype->interaction;
        PlacedTarget t;
        // Rooms without targets still count, so if only the third room has one, its record says 2.
        t.room = static_cast<int>(i);
        t.kind = kindName(setup.kind);
        t.col = cell->col;
        t.row = cell->row;
        t.x = prototype->tileX;
        t.y = prototype->tileY;
        // Other kinds keep an empty text, whatever their setup holds.
        if (setup.kind == InteractionSetup::Tv || setup.kind == InteractionSetup::Note) t.text = setup.text;
        out.push_back(std::move(t));
      }
    }
  }
  return out;
}
