#pragma once
// A storage room: a single cell behind a single door (stair rooms get it too).
#include "game/building/architects/Architect.h"

class ArchitectStorage : public Architect {
 public:
  explicit ArchitectStorage(Room* room);
  ~ArchitectStorage() override;

  // An extinguisher, mop buckets and paper; no sign, no furniture.
  void generateProtoTypes() override;
};
