#pragma once
// A test scene that no run reaches: a generated floor around the start
// room, a marker standing in for the player that walks to a tap (or follows
// a drag) and, left alone, walks from door to door by itself, so rooms load,
// show and hide through their doors while the camera follows.
#include <deque>
#include <memory>
#include <vector>

#include "game/level/Camera.h"
#include "game/level/Level.h"
#include "game/level/LevelContext.h"

namespace vexlo {
class GameSprite;
}

class LevelTestContext : public LevelContext {
 public:
  explicit LevelTestContext(int buildingSeed = 20261223, int floors = 3) : seed(buildingSeed), floorCount(floors) {}

  void init() override;
  void update(float dt) override;
  vexlo::Vec2f getPlayerPos() override { return markerPos; }
  Tile* getPlayerTile() override { return markerTile; }

  // Seconds without a touch before the marker sets off by itself.
  static constexpr float kIdleSeconds = 0.6f;
  static constexpr float kWalkSpeed = 90.0f;

 private:
  void walk(float dt);
  void stepOntoTile();
  void planNextDoor();
  vexlo::Vec2f toWorld(vexlo::Vec2f design) const;

  int seed;
  int floorCount;
  Level level;
  Camera camera;
  std::shared_ptr<vexlo::GameSprite> marker;
  vexlo::Vec2f markerPos;
  Tile* markerTile = nullptr;
  std::deque<vexlo::Vec2f> waypoints;
  float idle = 0.0f;
  int doorTurn = 0;
  bool presetShown = false;
  std::vector<std::shared_ptr<void>> tokens;
};
