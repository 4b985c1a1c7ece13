#pragma once
// A test scene that no run reaches: the girl on a generated floor, in the
// start room, with two zombies in her room. She runs to taps and dashes along
// strokes drawn from her; the camera follows her except while she slashes.
#include <memory>
#include <vector>

#include "game/core/Event.h"
#include "game/level/Camera.h"
#include "game/level/Level.h"
#include "game/level/LevelContext.h"

class Player;
class TileCell;
class PlayerData;
namespace vexlo::plugin_Morvalen {
class TopHud;
class BottomHud;
}  // namespace vexlo::plugin_Morvalen

class PlayerTestContext : public LevelContext {
 public:
  explicit PlayerTestContext(int seed = 20261223, int floorCount = 3);
  ~PlayerTestContext() override;

  void init() override;
  void update(float dt) override;
  vexlo::Vec2f getPlayerPos() override;
  Tile* getPlayerTile() override;

  Level& getLevel() { return level; }
  Player* getPlayer() { return player; }

 private:
  // A table on the path of the stroke in the scene's input script, from the
  // middle of the start cell: she runs (80, -25) first, then strokes down-left.
  static constexpr vexlo::Vec2f kTableOffset{80 - 26, -25 - 31};
  void placeTable(TileCell* start);

  int seed;
  int floorCount;
  Level level;
  Camera camera;
  Player* player = nullptr;
  // Her run: life, the sword's power for drawing, the rewards of kills.
  std::unique_ptr<PlayerData> playerData;
  // The run's HUD over her: face, life, power, floor name, item buttons
  // (two items in her bag to show them). The floor is watched here, since
  // no run context tells it.
  std::unique_ptr<vexlo::plugin_Morvalen::TopHud> topHud;
  std::unique_ptr<vexlo::plugin_Morvalen::BottomHud> bottomHud;
  Event<void(int)> onFloorChange;
  int shownFloor = -1;
  // Coming from the menu, whose start fades to black, the floor's grading
  // fades in once the presets are loaded.
  bool presetShown = false;
};
