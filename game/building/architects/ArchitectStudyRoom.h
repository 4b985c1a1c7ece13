#pragma once
// A study room: an irregular room with tables and a spare computer.
#include "game/building/architects/Architect.h"

class ArchitectStudyRoom : public Architect {
 public:
  explicit ArchitectStudyRoom(Room* room);
  ~ArchitectStudyRoom() override;

  // Tables with chairs over the largest rectangle, the computer in the first
  // cell left outside it, back-wall furniture, wall decorations, loose things.
  void generateProtoTypes() override;

  void addFbDesktop(TileCell* cell, int x, int y);
  // A ClassRoomTable gets papers, maybe a red book and four chairs around (1, 1).
  void addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y);
  // Mostly red or green, rarely blue; when mayBeEmpty, sometimes none.
  void addChair(int sideways, int depthwise, TileCell* cell, int x, int y, bool mayBeEmpty);
};
