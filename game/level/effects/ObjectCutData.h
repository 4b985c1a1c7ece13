#pragma once
#include <memory>
#include <vector>

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "game/core/Event.h"
#include "game/core/GameStateMachine.h"
#include "game/objects/GameObjectData.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class GameSprite;
class GameState;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class ObjectCutData : public GameObjectData {
 public:
  explicit ObjectCutData(std::shared_ptr<engine::Node> engineNode) : GameObjectData(std::move(engineNode)) {}

  // Builds "slideDown" and "flash" and enters "slideDown".
  void init();
  void update(float dt);

  GameSprite* sprite = nullptr;  // not owned
  Vec2f cutOrigin;
  Vec2f slash;
  std::shared_ptr<engine::Sprite> pieceA;
  std::shared_ptr<engine::Sprite> pieceB;
  Vec2f centreA;
  Vec2f centreB;
  std::shared_ptr<engine::DrawNode> stencilA;
  std::shared_ptr<engine::DrawNode> stencilB;
  std::shared_ptr<engine::ClippingNode> clipA;
  std::shared_ptr<engine::ClippingNode> clipB;
  GameStateMachine machine;
  GameState* slideDownState = nullptr;
  GameState* flashState = nullptr;
  float flashInterval = 0.1f;
  float flashElapsed = 0.0f;
  float flashTimer = 1.0f;
  Event<void()>* finished = nullptr;  // the owner's onFinished
  std::shared_ptr<void> updateToken;
  Vec2f slideTarget;
  engine::ClippingNode* slidingPiece = nullptr;  // clipA or clipB
  std::vector<std::shared_ptr<void>> stateTokens;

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
