#pragma once
// A classroom: a regular room of at least three by three cells, rows of desks.
#include "game/building/Architect.h"

class ArchitectClassroom : public Architect {
 public:
  explicit ArchitectClassroom(Room* room);
  ~ArchitectClassroom() override;
};
