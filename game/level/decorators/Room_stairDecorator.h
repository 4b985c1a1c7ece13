#pragma once
// A stair room's decorator: the room's walls, then signs on the back wall
// pointing to the stairs the floor has.
#include <vector>

#include "game/level/decorators/RoomDecorator.h"

class LevelObject;

class Room_stairDecorator : public RoomDecorator {
 public:
  using RoomDecorator::RoomDecorator;
  ~Room_stairDecorator() override;

  void hideBackWall() override;
  void showBackWall() override;
  void showDecorations() override;
  void hideDecorations() override;
  // When the walls are done, the signs are made in the same call.
  int decorateStep(Level* level) override;
  void clear(Level* level) override;

  std::vector<LevelObject*> signs;

 private:
  void setSignsVisible(bool visible);
  void makeSigns(Level* level);
};
