#pragma once
// A classroom: a regular room of at least three by three cells, rows of desks.
#include "game/building/architects/Architect.h"

class ArchitectClassroom : public Architect {
 public:
  explicit ArchitectClassroom(Room* room);
  ~ArchitectClassroom() override;

  // Rows of desks facing the teacher's table in the bottom row, then the
  // wall decorations and the loose things.
  void generateProtoTypes() override;
  // A desk or the teacher's table, with the things lying on it.
  void addDesk(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y);
};
