#pragma once
// The girl with the katana. A touch away from her makes her run to the
// finger; a touch that starts on her draws a slash path that she dashes along
// one point per frame, cutting zombies and furniture; she is hurt by bites and
// hazards and climbs stairs between floors. Ten states drive her.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/player/PlayerTuning.h"
#include "game/collision/CollisionInfo.h"
#include "game/core/GameStateMachine.h"
#include "game/core/GameTouch.h"
#include "game/level/LevelPlayer.h"
#include "game/level/objects/LevelObject.h"
#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class CollisionShapeRectangle;
class GameObject;
class GameState;
}  // namespace vexlo

class InteractionTarget;
class PlayerData;
class Room;
class Tile;
class Zombie;

class Player : public LevelObject, public LevelPlayer {
 public:
  Player();
  ~Player() override;

  // The prototype is ignored: the player is made by the game, not by a room.
  void init(Level* level, vexlo::Vec2f position, LevelObjectPrototype* prototype) override;

  void onTouchBegan(vexlo::GameTouch touch);
  void onTouchMoved(vexlo::GameTouch touch);
  void onTouchEnded(vexlo::GameTouch touch);

  // Ends a drawing and starts the dash along what was drawn.
  void attack();
  // A zombie's bite; ignored while she is hit, dashing or dead.
  void wasHitByZombie(int damage);
  void facePoint(vexlo::Vec2f p);
  // Not in a stair room, and the sword ready.
  bool canEnterDrawState();
  void updateShadowPosition();
  void updateInteractionTarget();

  // Per frame, from the game's play state.
  void update(float dt) { machine.update(dt); }
  vexlo::Vec2f getPosition() const;
  bool isInState(const std::string& label) const;
  // What the world asks of her.
  vexlo::Vec2f playerPosition() const override { return getPosition(); }
  bool isDashing() const override;
  // Her sword cooling down after a dash; running along a path.
  bool isCoolingDown() const { return isInState("cooldownState"); }
  bool isRunning() const { return isInState("runningState"); }
  // Standing, free to take a tap on a balloon.
  bool isIdle() const { return isInState("idleState"); }
  // In the middle of something no new move may cut into: drawing a stroke,
  // dashing, taking a hit, on the stairs, dead.
  bool isBusy() const;
  vexlo::Vec2f slashValue() const override { return slashVector; }

  PlayerData* playerData = nullptr;
  InteractionTarget* interactionTarget = nullptr;
  float runFrameDelay = PlayerTuning::runFrameDelay;
  std::shared_ptr<void> touchBeganToken;
  std::shared_ptr<void> touchMovedToken;
  std::shared_ptr<void> touchEndedToken;
  vexlo::Rect touchRect;
  vexlo::CollisionShapeRectangle* collisionShape = nullptr;
  Tile* currentTile = nullptr;
  // The streak behind the dash and the line of the path being drawn.
  std::shared_ptr<vexlo::GameObject> trail;
  std::shared_ptr<vexlo::GameObject> pathSpline;
  unsigned whooshSoundId = 0;
  vexlo::GameTouch touch;
  bool inputEnabled = false;
  bool touchHeld = false;
  vexlo::GameStateMachine machine;
  vexlo::GameState* idleState = nullptr;
  vexlo::GameState* runningState = nullptr;
  vexlo::GameState* endRunState = nullptr;
  vexlo::GameState* drawState = nullptr;
  vexlo::GameState* attackState = nullptr;
  vexlo::GameState* cooldownState = nullptr;
  vexlo::GameState* hitState = nullptr;
  vexlo::GameState* climbStairStateIn = nullptr;
  vexlo::GameState* climbStairStateOut = nullptr;
  vexlo::GameState* deadState = nullptr;
  vexlo::Vec2f returnPosition;
  vexlo::GameState* nextState = nullptr;
  int facing = 1;
  int animatedFacing = 4;
  float speed = PlayerTuning::speed;
  vexlo::Vec2f runTarget;
  vexlo::Vec2f slashVector;
  std::vector<vexlo::Vec2f> slashPath;
  int slashIndex = 0;
  std::deque<vexlo::Vec2f> trailPoints;
  std::vector<vexlo::Vec2f> trailFed;  // trailPoints as the trail is given them
  float cooldownTimer = 0.0f;
  std::vector<Zombie*> hitZombies;  // by the slash's last segment
  std::vector<Zombie*> slashHitNow;
  std::vector<vexlo::CollisionInfo> slashFound;
  float hitTimer = 0.0f;
  std::vector<std::shared_ptr<void>> stateTokens;
  vexlo::Vec2f climbInTarget;
  vexlo::Vec2f climbOutTarget;
  std::string climbOutAnimation;
  Room* arrivalRoom = nullptr;
  vexlo::Vec2f arrivalPosition;

  // Without run data (test scenes) the sword is always ready, a drawing is
  // unlimited and the cooldown is the default katana's.
  static constexpr float kDefaultAttackCooldown = PlayerTuning::defaultAttackCooldown;

 private:
  void createStates();
  void playIdleAnimation();
  void playRunAnimation();
  void playAlertAnimation();
  void playAttackAnimation();
  void playAnimation(const std::string& name, bool loop, float frameTime, bool mirrored);

  void runningUpdate(float dt);
  void dashUpdate();
  void cooldownUpdate(float dt);
  void hitEnter();
  void hitUpdate(float dt);
  void climbInEnter();
  void climbInUpdate(float dt);
  void climbOutEnter();
  void climbOutUpdate(float dt);
  void deadEnter();

  // Cuts the furniture under `point` along `slash`; true when something was cut.
  bool cutFurnitureAt(vexlo::Vec2f point, vexlo::Vec2f slash, bool withSound = true);
  // A dash that ends (or stops) where she cannot stand moves her back along
  // the path to the nearest spot where she can.
  void settleAfterDash();
  static constexpr float kSettleStep = PlayerTuning::settleStep;

  // Old tile's exit event, new tile's enter event; true when the tile changed.
  bool stepTiles(vexlo::Vec2f position);
  // Sprite and shadow back on, and everything that follows her position.
  void reappear();
  void feedTrail();
  void popTrail();
  void clearPathLine();
  void addPathLinePoint(vexlo::Vec2f p);

  vexlo::Vec2f toWorld(vexlo::Vec2f sceneLocation) const;
  vexlo::Vec2f toOverlay(vexlo::Vec2f sceneLocation) const;
  bool touchStartsOnHer(vexlo::Vec2f sceneLocation) const;
  Room* roomAt(vexlo::Vec2f p) const;

  // The run data, where there is one.
  bool powerIdle() const;
  void powerActivate();
  void powerCooldown();
  bool powerConsume();
  void takeDamage(float amount);
  float lifeLeft() const;
  float attackCooldownTime() const;

  std::vector<vexlo::Vec2f> pathLinePoints;
};
