#pragma once
#include <memory>
#include <vector>

#include "game/level/effects/CutSplitter.h"
#include "game/objects/GameObjectData.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class GameSprite;
class GameState;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class ObjectCutData : public GameObjectData, public CutRig {
 public:
  explicit ObjectCutData(std::shared_ptr<engine::Node> engineNode) : GameObjectData(std::move(engineNode)) {}

  // Builds "slideDown" and "flash" and enters "slideDown".
  void init();
  void update(float dt);

  GameState* slideDownState = nullptr;
  GameState* flashState = nullptr;
  float flashInterval = 0.1f;
  float flashElapsed = 0.0f;
  float flashTimer = 1.0f;

  // The effect's speed of approach: each frame covers this fraction × dt of
  // the remaining way.
  static constexpr float kSlideRate = 4.0f;
  static constexpr float kSlideLength = 7.0f;
  static constexpr float kFlashTime = 1.0f;
  static constexpr float kFirstFlashInterval = 0.1f;
  static constexpr float kShortestFlash = 0.033f;

 private:
  void slideDownEnter();
  void slideDownUpdate(float dt);
  void flashEnter();
  void flashUpdate(float dt);
  void setPiecesVisible(bool visible);
};

}  // namespace vexlo::plugin_Morvalen
