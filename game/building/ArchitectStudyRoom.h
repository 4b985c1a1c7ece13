#pragma once
// A study room: an irregular room with tables and a spare computer.
#include "game/building/Architect.h"

class ArchitectStudyRoom : public Architect {
 public:
  explicit ArchitectStudyRoom(Room* room);
  ~ArchitectStudyRoom() override;
};
