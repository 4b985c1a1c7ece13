#pragma once
// The first room: where the player starts, on the ground floor.
#include <memory>

#include "game/building/Architect.h"

class ArchitectFirstRoom : public Architect {
 public:
  explicit ArchitectFirstRoom(Room* room);
  ~ArchitectFirstRoom() override;

  // Two dressed tables, back-wall furniture, wall decorations; then watches
  // the player come and go.
  void generateProtoTypes() override;
  // A roadblock in every free doorway: the player cuts her way out.
  void generateProtoTypesAfterGraph() override;

  // A ClassRoomTable gets papers, maybe a red book and, at y = 1, chairs.
  void addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y);
  // Sometimes no chair; green or blue.
  void addChair(int sideways, int depthwise, TileCell* cell, int x, int y);

  // The player's first step out: the floor's music starts once.
  void onLeft();

  bool tutorialMusicStarted = false;
  std::shared_ptr<void> enteredToken;
  std::shared_ptr<void> leftToken;
};
