#pragma once
// A zombie: stands, wanders between random points of its room, chases the
// player when she comes near, lunges and bites, pauses when hurt, and dies
// when slashed enough, paying out through the level's zombie-death event.
// The three kinds differ in their numbers and pictures (made by makeZombie).
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameStateMachine.h"
#include "game/level/objects/LevelObject.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class CollisionShapeRectangle;
class GameObject;
class GameState;
}  // namespace vexlo

class Room;

class Zombie : public LevelObject {
 public:
  enum ZombieType { Normal = 0, Fast = 1, Strong = 2 };

  ~Zombie() override;

  // A new zombie of the kind (an unknown value makes a normal one). The
  // caller calls init at once, which hands it to the level that owns it.
  static Zombie* makeZombie(ZombieType type);
  static Zombie* makeZombie(int type) { return makeZombie(static_cast<ZombieType>(type)); }

  void init(Level* level, vexlo::Vec2f position, LevelObjectPrototype* prototype) override;
  // `from` and `slash` are the start and the vector of the slash segment that hit.
  virtual void applyDamage(double damage, vexlo::Vec2f from, vexlo::Vec2f slash);
  virtual void attackCustomStart() {}
  virtual void attackCustomUpdate(float) {}
  virtual void attackCustomImpact() {}

  // Per frame while the zombie's room is shown.
  void update(float dt) { machine.update(dt); }

  vexlo::Vec2f dirVector() const;
  void updateDirFacing();
  vexlo::Vec2f velocity(float dt) const;
  bool isPlayerWithinChaseThreshold() const;
  bool isPlayerWithinAttackThreshold() const;
  bool isPlayerOutsideGiveUpThreshold() const;
  std::string stringWithAnimPrefix(const std::string& s) const { return animPrefix + s; }
  // animPrefix + suffix (a name the zombie's animations use), made once.
  const std::string& animationName(const char* suffix);
  // Walkable and free of hazards: zombies never step on hazards.
  bool isPositionValid(vexlo::Vec2f p) const;
  // Moves within its room only, sliding along what blocks; false when it cannot move.
  bool setPosition(vexlo::Vec2f p);
  void updateShadowPosition();
  void separation(float dt);
  void cohesion(float dt);
  void alignment(float dt);

  vexlo::Vec2f getPosition() const;
  bool isInState(const std::string& label) const;
  bool isDead() const;
  // In the bite, and in the pause after it.
  bool isBiting() const { return isInState("attackState"); }
  bool isRecoveringFromBite() const { return isInState("attackCooldownState"); }

  int expValue = 0;
  int goldValue = 1;
  Room* room = nullptr;
  vexlo::CollisionShapeRectangle* collisionShape = nullptr;
  vexlo::GameStateMachine machine;
  vexlo::GameState* idleState = nullptr;
  vexlo::GameState* patrolState = nullptr;
  vexlo::GameState* chaseState = nullptr;
  vexlo::GameState* attackState = nullptr;
  vexlo::GameState* attackCooldownState = nullptr;
  vexlo::GameState* hitState = nullptr;
  vexlo::GameState* deathState = nullptr;
  std::vector<std::shared_ptr<void>> stateTokens;
  vexlo::Vec2f destination;
  int facing = 1;
  int animatedFacing = 4;
  vexlo::Vec2f lastHitFrom;
  vexlo::Vec2f lastSlash;
  std::shared_ptr<vexlo::GameObject> deathEffect;
  std::shared_ptr<void> deathEffectToken;
  vexlo::Vec2f separationDir;
  float separationMagnitude = 0.0f;
  float neighbourRadius = 20.0f;
  float idleFrameTime = 0.2f;
  float walkFrameTime = 0.2f;
  float attackFrameTime = 0.2f;
  float speed = 15.0f;
  double maxLife = 100.0;
  double life = 0.0;
  int biteDamage = 10;
  float idleTimer = 0.0f;
  vexlo::Vec2f biteSize{10, 10};
  float biteReach = 8.0f;
  float attackRange = 35.0f;
  float cooldownFactor = 1.0f;
  float cooldownTimer = 0.0f;
  float attackTimer = 0.0f;
  float attackDuration = 1.5f;
  float biteStart = 0.6f;
  float biteEnd = 0.4f;
  bool bitten = false;
  float chaseRange = 200.0f;
  float giveUpRange = 300.0f;
  std::string animPrefix = "ZombieA";
  struct AnimationName {
    const char* suffix;
    std::string name;
  };
  std::vector<AnimationName> animationNames_;

 protected:
  Zombie();
  // The unit step of the facing: up, down, left, right, or none.
  vexlo::Vec2f facingVector() const;
  // A camera kick, through the game scene's camera once there is one.
  void shakeCamera(float energy);

 private:
  void createStates();
  void playIdleAnimation();
  void playWalkAnimation();
  void playAttackAnimation();
  void playFacingAnimation(const char* back, const char* front, const char* side, bool loop, float frameTime);

  void idleEnter();
  void idleUpdate(float dt);
  void patrolEnter();
  void patrolUpdate(float dt);
  void chaseEnter();
  void chaseUpdate(float dt);
  void attackEnter();
  void attackUpdate(float dt);
  void cooldownEnter();
  void cooldownUpdate(float dt);
  void deathEnter();
  void onDeathEffectFinished();
  void bite();
  void sprayBlood(vexlo::Vec2f from, vexlo::Vec2f slash);

  Room* roomAt(vexlo::Vec2f p) const;
  bool samePlayerRoom() const;
  float playerDistance() const;

  std::unique_ptr<vexlo::GameState> hitStateOwner;
};
