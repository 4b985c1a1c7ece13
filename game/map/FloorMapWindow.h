#pragma once
// The floor map: a window over the run (the world waits while it is open)
// that draws the current floor from the level's own data, as far as she has
// seen it: the rooms shown to her (lighter where she walked), their doors,
// the stairs she has seen (red and crossed when the way up is shut), the way
// she came and where she is. A tap or the back key closes it (the run's Tab
// key too).
#include <memory>
#include <string>

#include "game/core/Event.h"
#include "game/gui/windows/GameGuiInterface.h"
#include "game/map/FloorMapRecord.h"

class BuildingFloor;

namespace engine {
class DrawNode;
class Layout;
}  // namespace engine

namespace vexlo::plugin_Morvalen {

class FloorMapWindow : public GameGuiInterface {
 public:
  static std::shared_ptr<FloorMapWindow> create();
  ~FloorMapWindow() override;

  void init() override;
  void update(float dt) override;

  // Set before init.
  const BuildingFloor* floor = nullptr;
  FloorMapRecord::Floor memory;  // a copy: the window shows the moment it opened
  vexlo::Vec2f position;         // hers, in the world
  std::string floorTitle;

  // The map's cell size in view units for a floor of this many cells, so
  // that the whole floor fits the window; whole units, 4 to 18.
  static int cellUnits(int columns, int rows);

  Event<void()> onClose;

  // What init drew (tests): cells filled, door marks, stair cells, blocked ones.
  int drawnCells = 0;
  int drawnDoors = 0;
  int drawnStairs = 0;
  int drawnBlocked = 0;

 private:
  using GameGuiInterface::GameGuiInterface;
  void drawFloor(engine::DrawNode& node, int cell);

  std::shared_ptr<engine::Layout> panel;
  bool closeRequested = false;
  std::shared_ptr<void> backKeyToken;
};

}  // namespace vexlo::plugin_Morvalen
