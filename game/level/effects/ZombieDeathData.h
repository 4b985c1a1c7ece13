#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/level/effects/CutSplitter.h"
#include "game/objects/GameObjectData.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class GameParticleSystem;
class GameSprite;
class GameState;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class ZombieDeathData : public GameObjectData, public CutRig {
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

  std::shared_ptr<GameParticleSystem> sprayA;
  std::shared_ptr<GameParticleSystem> sprayB;
  std::shared_ptr<GameParticleSystem> burstA;
  std::shared_ptr<GameParticleSystem> burstB;
  GameState* slideDownState = nullptr;
  GameState* explodeState = nullptr;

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
