#pragma once
// The last room: the target computer, on the top floor.
#include <memory>

#include "game/building/architects/Architect.h"

class ArchitectLastRoom : public Architect {
 public:
  explicit ArchitectLastRoom(Room* room);
  ~ArchitectLastRoom() override;

  // The target computer in the middle of the room, two dressed tables,
  // back-wall furniture and wall decorations; entering silences the music.
  void generateProtoTypes() override;

  void addFinalDesktop(TileCell* cell, int x, int y);
  // A ClassRoomTable gets papers, maybe a red book and, at y = 1, chairs.
  void addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y);
  // Green or blue; when mayBeEmpty, sometimes none.
  void addChair(int sideways, int depthwise, TileCell* cell, int x, int y, bool mayBeEmpty);

  void onEntered();

  std::shared_ptr<void> enteredToken;
};
