#pragma once
#include <cstdint>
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
class GameParticleSystem;
class GameSprite;
class GameState;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class ZombieDeathData : public GameObjectData {
 public:
  explicit ZombieDeathData(std::shared_ptr<engine::Node> engineNode) : GameObjectData(std::move(engineNode)) {}

  // Builds "slideDown" and "explode" and enters "slideDown".
  void init();
  void update(float dt);

  // The grey both pieces get while the slide still has delta to go: 255 ×
  // |delta|² / 25 truncated, of which only the low 8 bits count. Far from the
  // target it wraps past 255, so the first frames of the slide flicker; that
  // is how the effect has always looked.
  static std::uint8_t slideGrey(float deltaLengthSquared);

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
  std::shared_ptr<GameParticleSystem> sprayA;
  std::shared_ptr<GameParticleSystem> sprayB;
  std::shared_ptr<GameParticleSystem> burstA;
  std::shared_ptr<GameParticleSystem> burstB;
  GameStateMachine machine;
  GameState* slideDownState = nullptr;
  GameState* explodeState = nullptr;
  Event<void()>* finished = nullptr;  // the owner's onFinished
  std::shared_ptr<void> updateToken;
  Vec2f slideTarget;
  engine::ClippingNode* slidingPiece = nullptr;  // clipA or clipB
  std::vector<std::shared_ptr<void>> stateTokens;

  static constexpr float kSlideRate = 10.0f;
  static constexpr float kSlideLength = 7.0f;

 private:
  void slideDownEnter();
  void slideDownUpdate(float dt);
  void explodeEnter();
  void explodeUpdate(float dt);
  std::shared_ptr<GameParticleSystem> makeSpray(float angle);
  std::shared_ptr<GameParticleSystem> makeBurst(Vec2f source);
  void setPiecesColour(std::uint8_t grey);
};

}  // namespace vexlo::plugin_Morvalen
