/*
 * Runs the player's figure through a state machine driven by both touches and frame updates. A
 * touch away from her sets runTarget and she runs there; a touch on her enters drawState, where
 * finger moves collect slashPath. attack then hides her and hands that path to dashUpdate, which
 * takes one point per update, and cooldownUpdate drains the trail before she is free again. Touch
 * handlers leave their wish in nextState, which the run and the cooldown read when they finish.
 * Her position lives in the sprite alone, so code that moves it must itself see to the shadow,
 * tile and drawing order.
 */
#include "game/actors/player/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "game/actors/ActorSounds.h"
#include "game/actors/player/CardinalVector.h"
#include "game/actors/player/PlayerData.h"
#include "game/actors/zombies/Zombie.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/Room_stair.h"
#include "game/collision/CollisionManagerObject.h"
#include "game/collision/CollisionShapeLineSegment.h"
#include "game/collision/CollisionShapeRectangle.h"
#include "game/core/GameEngine.h"
#include "game/core/GameState.h"
#include "game/core/grading/GameColorManager.h"
#include "game/core/services/GameSoundManager.h"
#include "game/objects/drawing/GameDrawSpline.h"
#include "game/objects/drawing/GameDrawSplineTrail.h"
#include "game/level/Level.h"
#include "game/level/LevelContext.h"
#include "game/level/LevelMessages.h"
#include "game/level/Tile.h"
#include "game/level/TileStairs.h"
#include "game/level/interactions/InteractionTarget.h"
#include "game/level/objects/CuttableObject.h"
#include "game/level/objects/HazardObject.h"
#include "game/objects/GameSprite.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

using vexlo::GameSprite;
using vexlo::GameState;
using vexlo::GameTouch;
using vexlo::Vec2f;
using Tuning = PlayerTuning;

namespace {

// Run and attack have side pictures; idle and alert show a front picture for left, right and down.
// Hurt and death use one set for every facing.
const char* const kIdleBack = "Player/Girl_Idle_Back/Girl_Idle_Back_";
const char* const kIdleFront = "Player/Girl_Idle_Front/Girl_Idle_Front_";
const char* const kRunBack = "Player/Girl_Run_Back/Girl_Run_Back_";
const char* const kRunFront = "Player/Girl_Run_Front/Girl_Run_Front_";
const char* const kRunSide = "Player/Girl_Run_Side/Girl_Run_Side_";
const char* const kAlertBack = "Player/Girl_Alert_Back/Girl_Alert_Back_";
const char* const kAlertFront = "Player/Girl_Alert_Front/Girl_Alert_Front_";
const char* const kAttackBack = "Player/Girl_Attack_Back/Girl_Attack_Back_";
const char* const kAttackFront = "Player/Girl_Attack_Front/Girl_Attack_Front_";
const char* const kAttackSide = "Player/Girl_Attack_Side/Girl_Attack_Side_";
const char* const kHurt = "Player/Girl_Hurt/Girl_Hurt_";
// The sheet names the death frames this way; the spelling is intended.
const char* const kDie = "Player/Girl_Die/GIrl_Die_";

using vexlo::plugin_Morvalen::GameDrawSpline;
using vexlo::plugin_Morvalen::GameDrawSplineTrail;

}  // namespace

Player::Player() = default;

Player::~Player() {
  // The path line and the trail hang on the overlay layer, which outlives her.
  for (const auto& drawing : {pathSpline, trail}) {
    // Both pointers are empty when init never ran, and a drawing has no parent when init found no
    // overlay layer.
    if (!drawing) continue;
    if (auto parent = drawing->getParent()) parent->removeChild(drawing);
  }
}

// The base init comes first because the lines below already use level and sprite. createStates
// comes last: it enters idleState, whose handler reads facing and sets an animation on the sprite.
void Player::init(Level* lvl, Vec2f position, LevelObjectPrototype*) {
  LevelObject::init(lvl, position, nullptr);
  level->player = this;
  level->playerView = this;
  // Assigned directly, so no onPlayerEnter is sent for the starting tile; stepTiles reports later
  // changes only.
  currentTile = level->getNearestTile(position);
  interactionTarget = nullptr;
  inputEnabled = true;
  sprite->setName("Girl");
  speed = Tuning::speed;

  sprite->setAnimation(kIdleFront, true, Tuning::idleFrameTime, Vec2f());
  sprite->setSpriteOffset(GameSprite::BOTTOM_CENTER, Tuning::spriteOffset);

  // Her shadow belongs to no room, so no room ever hides it.
  setupShadow(ShadowData{Tuning::shadowType, vexlo::Size(Tuning::shadowWidth, Tuning::shadowHeight)}, nullptr);
  updateShadowPosition();

  // In the sprite's own coordinates, since touchStartsOnHer converts the touch into them before
  // testing.
  touchRect = vexlo::Rect(Tuning::touchRectX, Tuning::touchRectY, Tuning::touchRectWidth, Tuning::touchRectHeight);
  collisionShape = new vexlo::CollisionShapeRectangle(Tuning::bodyOrigin, Tuning::bodySize);
  // The tag and userData lead from a shape found in a collision back to its object; dashUpdate
  // reads the zombies' shapes in the same way.
  collisionShape->userData = this;
  collisionShape->tag = "player";
  if (level->collisionManager) level->collisionManager->addCollisionShape(collisionShape);
  sprite->bindCollisionShape(collisionShape);

  {
    // Both drawings sit at the origin, so the points given to them count as overlay coordinates.
    auto spline = GameDrawSpline::create();
    spline->setPosition(Vec2f(0, 0));
    spline->setColor(1, 1, 1, 1);
    pathSpline = spline;
    auto streak = GameDrawSplineTrail::create();
    streak->setPosition(Vec2f(0, 0));
    streak->setColor(1, 1, 1, 1);
    streak->setHeadThickness(Tuning::trailHeadThickness);
    streak->setTailThickness(Tuning::trailTailThickness);
    trail = streak;
  }
  if (level->overlayLayer) {
    if (pathSpline) level->overlayLayer->addChild(pathSpline, 0);
    if (trail) level->overlayLayer->addChild(trail, 0);
  }

  vexlo::GameEngine* engine = vexlo::GameEngine::instance();
  // The callbacks capture a bare this, so none may run once she is destroyed; the returned tokens
  // are held in members.
  touchBeganToken = engine->onTouchBegan.registerObserver([this](GameTouch t) { onTouchBegan(t); });
  touchMovedToken = engine->onTouchMoved.registerObserver([this](GameTouch t) { onTouchMoved(t); });
  touchEndedToken = engine->onTouchEnded.registerObserver([this](GameTouch t) { onTouchEnded(t); });

  facing = 1;
  // 4 is None and matches none of the four directions, so the first run towards one of them picks
  // its animation.
  animatedFacing = 4;
  createStates();
}

// Registers the handlers before entering idleState, so that first entry already plays the idle
// picture. endRunState has no handlers: she waits there with the run animation still going while
// the finger rests, until a move or a release ends the wait.
void Player::createStates() {
  idleState = new GameState("idleState");
  runningState = new GameState("runningState");
  endRunState = new GameState("endRunState");
  drawState = new GameState("drawState");
  attackState = new GameState("attackState");
  cooldownState = new GameState("cooldownState");
  hitState = new GameState("hitState");
  climbStairStateIn = new GameState("climbStairStateIn");
  climbStairStateOut = new GameState("climbStairStateOut");
  deadState = new GameState("deadState");

  auto keep = [this](std::shared_ptr<void> token) { stateTokens.push_back(std::move(token)); };
  keep(idleState->onEnter.registerObserver([this] { playIdleAnimation(); }));
  keep(runningState->onEnter.registerObserver([this] {
    runFrameDelay = Tuning::runFrameDelay;
    // Entering the run again with the same facing keeps the running animation instead of
    // restarting it.
    if (facing != animatedFacing) {
      playRunAnimation();
      // Must follow playRunAnimation, because playAnimation resets animatedFacing to 4. Set before
      // it, the value would be lost and every update would start the animation again.
      animatedFacing = facing;
    }
  }));
  keep(runningState->onUpdate.registerObserver([this](float dt) { runningUpdate(dt); }));
  keep(drawState->onEnter.registerObserver([this] {
    actor_sounds::playRandomPitch("sfx/click1", Tuning::drawGain);
    playAlertAnimation();
    powerActivate();
    // An empty path marks a stroke not yet begun: the next finger move seeds it with her own
    // position, and a release before any move leaves attack nothing to dash along.
    slashPath.clear();
  }));
  keep(attackState->onEnter.registerObserver([this] {
    slashIndex = 0;
    // Only this sound's id is kept, so the end of the dash cuts it short while the second whoosh
    // plays out.
    whooshSoundId = actor_sounds::playRandomPitch("sfx/whoosh1", Tuning::whooshGain);
    actor_sounds::playRandomPitch("sfx/whoosh2", Tuning::whooshGain);
    // Forgets the previous dash, so a zombie cut last in that one can be hurt by the first segment
    // of this one.
    hitZombies.clear();
  }));
  keep(attackState->onUpdate.registerObserver([this](float) { dashUpdate(); }));
  // The attack animation plays here, not in attackState, because she is invisible during the dash.
  keep(cooldownState->onEnter.registerObserver([this] {
    playAttackAnimation();
    cooldownTimer = 0.0f;
    // Null means no touch has chosen yet. onTouchMoved chooses only while it is null, and
    // cooldownUpdate treats null as idle.
    nextState = nullptr;
  }));
  keep(cooldownState->onUpdate.registerObserver([this](float dt) { cooldownUpdate(dt); }));
  keep(hitState->onEnter.registerObserver([this] { hitEnter(); }));
  keep(hitState->onUpdate.registerObserver([this](float dt) { hitUpdate(dt); }));
  keep(climbStairStateIn->onEnter.registerObserver([this] { climbInEnter(); }));
  keep(climbStairStateIn->onUpdate.registerObserver([this](float dt) { climbInUpdate(dt); }));
  keep(climbStairStateOut->onEnter.registerObserver([this] { climbOutEnter(); }));
  keep(climbStairStateOut->onUpdate.registerObserver([this](float dt) { climbOutUpdate(dt); }));
  keep(deadState->onEnter.registerObserver([this] { deadEnter(); }));

  machine.addState(idleState);
  machine.addState(runningState);
  machine.addState(endRunState);
  machine.addState(drawState);
  machine.addState(cooldownState);
  machine.addState(attackState);
  machine.changeState(idleState);
  machine.addState(hitState);
  machine.addState(climbStairStateIn);
  machine.addState(climbStairStateOut);
  machine.addState(deadState);
}

Vec2f Player::getPosition() const {
  return sprite ? sprite->getPosition() : Vec2f();
}

bool Player::isDashing() const { return isInState("attackState"); }

// Idle, running, endRunState and the cooldown do not count as busy.
bool Player::isBusy() const {
  for (const char* busy :
       {"drawState", "attackState", "hitState", "climbStairStateIn", "climbStairStateOut", "deadState"})
    if (isInState(busy)) return true;
  return false;
}

bool Player::isInState(const std::string& label) const {
  const GameState* state = machine.getCurrentState();
  return state && state->label == label;
}

// ---------------------------------------------------------------- animations

void Player::playAnimation(const std::string& name, bool loop, float frameTime, bool mirrored) {
  sprite->setAnimation(name, loop, frameTime, Vec2f());
  sprite->setSpriteOffset(GameSprite::BOTTOM_CENTER, Tuning::spriteOffset);
  // Set on every call, true or false, so a flip left by the previous picture does not carry over.
  sprite->setFlipX(mirrored);
  // Any other picture than the run means the next run must choose its animation afresh.
  animatedFacing = 4;
}

// Left shows the front picture as drawn; right and down show it mirrored. The alert pictures do
// the reverse, mirroring for left.
void Player::playIdleAnimation() {
  switch (facing) {
    case CardinalVector::Up:
      playAnimation(kIdleBack, true, Tuning::idleFrameTime, false);
      break;
    case CardinalVector::Left:
      playAnimation(kIdleFront, true, Tuning::idleFrameTime, false);
      break;
    default:
      playAnimation(kIdleFront, true, Tuning::idleFrameTime, true);
      break;
  }
}

// The side picture is used as drawn for right and mirrored for left. Down and None fall to the
// front picture.
void Player::playRunAnimation() {
  switch (facing) {
    case CardinalVector::Up:
      playAnimation(kRunBack, true, runFrameDelay, false);
      break;
    case CardinalVector::Left:
      playAnimation(kRunSide, true, runFrameDelay, true);
      break;
    case CardinalVector::Right:
      playAnimation(kRunSide, true, runFrameDelay, false);
      break;
    default:
      playAnimation(kRunFront, true, runFrameDelay, false);
      break;
  }
}

void Player::playAlertAnimation() {
  switch (facing) {
    case CardinalVector::Up:
      playAnimation(kAlertBack, true, Tuning::alertFrameTime, false);
      break;
    case CardinalVector::Left:
      playAnimation(kAlertFront, true, Tuning::alertFrameTime, true);
      break;
    case CardinalVector::Right:
      playAnimation(kAlertFront, true, Tuning::alertFrameTime, false);
      break;
    default:
      playAnimation(kAlertFront, true, Tuning::alertFrameTime, false);
      break;
  }
}

// Plays once without looping. attack has set facing from the last stroke, so the picture matches
// the direction in which the dash ended.
void Player::playAttackAnimation() {
  switch (facing) {
    case CardinalVector::Up:
      playAnimation(kAttackBack, false, Tuning::attackFrameTime, false);
      break;
    case CardinalVector::Left:
      playAnimation(kAttackSide, false, Tuning::attackFrameTime, true);
      break;
    case CardinalVector::Right:
      playAnimation(kAttackSide, false, Tuning::attackFrameTime, false);
      break;
    default:
      playAnimation(kAttackFront, false, Tuning::attackFrameTime, false);
      break;
  }
}

// ------------------------------------------------------------------ helpers

void Player::facePoint(Vec2f p) {
  // The point must be in the coordinates of her parent, like getPosition. From (100, 100) a point
  // at (130.6, 80) gives (30.6, -19.4); the whole parts 30 and 19 make it Right.
  facing = CardinalVector::nearestCardinalDirForVector(p - getPosition());
}

// Refused in a stair room and while the power is active or cooling down. Without run data only the
// stair room matters.
bool Player::canEnterDrawState() {
  if (currentTile && dynamic_cast<Room_stair*>(currentTile->room)) return false;
  return powerIdle();
}

// The shadow is placed separately from the sprite, so code that moves her has to call this too.
void Player::updateShadowPosition() {
  if (shadow) shadow->setPosition(getPosition() + Tuning::shadowOffset);
}

// Returns early on an unchanged target, so show and hide are called only on a change. The old one
// is hidden before the new one is shown; either may be null.
void Player::updateInteractionTarget() {
  InteractionTarget* target = level->getInteractionTarget(getPosition());
  if (target == interactionTarget) return;
  if (interactionTarget) interactionTarget->hide();
  if (target) target->show();
  interactionTarget = target;
}

// Gives a point comparable with getPosition, hence the conversion through the sprite's parent.
// Without a parent the location comes back unchanged.
Vec2f Player::toWorld(Vec2f sceneLocation) const {
  auto parent = sprite->getParent();
  return parent ? parent->convertToObjectCoordinates(sceneLocation) : sceneLocation;
}

// slashPath mixes these points with getPosition, and dashUpdate uses both as sprite positions, so
// the overlay layer and her parent must share one coordinate system.
Vec2f Player::toOverlay(Vec2f sceneLocation) const {
  return level->overlayLayer ? level->overlayLayer->convertToObjectCoordinates(sceneLocation) : sceneLocation;
}

bool Player::touchStartsOnHer(Vec2f sceneLocation) const {
  return touchRect.containsPoint(sprite->convertToObjectCoordinates(sceneLocation));
}

// Null for a point off the tiles as well as for a tile without a room.
Room* Player::roomAt(Vec2f p) const {
  Tile* tile = level->getTileAt(p);
  return tile ? tile->room : nullptr;
}

// Returns true only when she has changed tiles; a position off the tiles keeps the old one. The
// old tile hears first, then the new one, and currentTile changes last, so both callbacks still
// run with the old value in place. The old tile passed on may be null.
bool Player::stepTiles(Vec2f position) {
  Tile* tile = level->getTileAt(position);
  if (!tile || tile == currentTile) return false;
  Tile* old = currentTile;
  if (old) old->onPlayerExit(tile);
  tile->onPlayerEnter(old);
  currentTile = tile;
  return true;
}

// Undoes the hiding done by attack and refreshes what depends on her position. Call it after the
// position and currentTile are final.
void Player::reappear() {
  sprite->setVisible(true);
  if (shadow) shadow->setVisible(true);
  updateInteractionTarget();
  updateShadowPosition();
  updateDrawingOrder();
}

void Player::feedTrail() {
  if (auto streak = std::dynamic_pointer_cast<GameDrawSplineTrail>(trail)) {
    // Copies the points into a member list that is reused from one update to the next.
    trailFed.assign(trailPoints.begin(), trailPoints.end());
    streak->setPoints(trailFed);
  }
}

// Removes no point itself: it clears the drawing once trailPoints has run empty.
void Player::popTrail() {
  if (auto streak = std::dynamic_pointer_cast<GameDrawSplineTrail>(trail)) {
    if (trailPoints.empty()) streak->clear();
  }
}

// The point list and the drawing are changed together here and in addPathLinePoint, so they stay
// in step.
void Player::clearPathLine() {
  pathLinePoints.clear();
  if (auto line = std::dynamic_pointer_cast<GameDrawSpline>(pathSpline)) line->clear();
}

void Player::addPathLinePoint(Vec2f p) {
  pathLinePoints.push_back(p);
  if (auto line = std::dynamic_pointer_cast<GameDrawSpline>(pathSpline)) line->addPoint(p);
}

// ------------------------------------------------------------------ run data

bool Player::powerIdle() const {
  // Without run data the power counts as idle, so she can always begin a stroke.
  if (playerData) {
    const GameState* state = playerData->machine.getCurrentState();
    return state && state->label == "powerIdleState";
  }
  return true;
}

// The state changes before onPowerActivated is called, so the callback already finds the power
// active; powerCooldown keeps the same order.
void Player::powerActivate() {
  if (!playerData) return;
  playerData->machine.changeState(playerData->machine.getStateByLabel("powerActiveState"));
  playerData->onPowerActivated();
}

void Player::powerCooldown() {
  if (!playerData) return;
  playerData->machine.changeState(playerData->machine.getStateByLabel("powerCooldownState"));
  playerData->onPowerCooldown();
}

// False means there is no power for another point, and onTouchMoved then starts the dash. Without
// run data it never runs out.
bool Player::powerConsume() {
  if (playerData) return playerData->powerConsume();
  return true;
}

void Player::takeDamage(float amount) {
  if (playerData) playerData->damage(amount);
}

// Without run data this stays at the default, since takeDamage then has nothing to lower.
float Player::lifeLeft() const {
  if (playerData) return playerData->life;
  return Tuning::defaultLife;
}

float Player::attackCooldownTime() const {
  if (playerData) return playerData->getAttackCooldownTime();
  return kDefaultAttackCooldown;
}

// ------------------------------------------------------------------ touches

void Player::onTouchBegan(GameTouch t) {
  if (!inputEnabled) return;
  touchHeld = true;
  // A second finger replaces the first here; touchHeld then ends only with the release of the
  // newer id.
  touch = t;
  GameState* state = machine.getCurrentState();
  if (state == idleState || state == runningState || state == endRunState) {
    // With the finger down, arriving leads to endRunState, where she waits for the next move
    // instead of turning idle. A release during the run changes this to idleState.
    nextState = endRunState;
    if (touchStartsOnHer(t.location) && canEnterDrawState()) {
      machine.changeState(drawState);
    } else {
      // The run is entered with the old facing; runningUpdate notices the new one on its next pass
      // and swaps the picture.
      machine.changeState(runningState);
      runTarget = toWorld(t.location);
      facePoint(runTarget);
    }
  } else if (state == cooldownState) {
    // A touch during the cooldown is only noted, and cooldownUpdate acts on it at the end. Whether
    // she may draw is decided now, not then.
    nextState = touchStartsOnHer(t.location) && canEnterDrawState() ? drawState : idleState;
  }
}

void Player::onTouchMoved(GameTouch t) {
  if (!inputEnabled) return;
  // Keeps the latest place of the followed finger, which runningUpdate replays while the finger
  // rests.
  if (touchHeld && t.id == touch.id) touch = t;
  GameState* state = machine.getCurrentState();
  if (state == idleState || state == runningState || state == endRunState) {
    nextState = endRunState;
    if (state != runningState) machine.changeState(runningState);
    runTarget = toWorld(t.location);
    facePoint(runTarget);
  } else if (state == drawState) {
    const Vec2f p = toOverlay(t.location);
    // Leaving the valid area or her room ends the stroke. The point outside is not added; the dash
    // follows what was drawn so far.
    if (!level->isPositionValidForAttack(p) || roomAt(p) != roomAt(getPosition())) {
      attack();
    } else if (slashPath.empty()) {
      // The visible line starts at an offset from her, but the path to dash along starts exactly
      // where she stands. This first pair of points costs no power.
      addPathLinePoint(getPosition() + Tuning::pathLineStart);
      addPathLinePoint(p);
      slashPath.push_back(getPosition());
      slashPath.push_back(p);
    } else if (slashPath.back().distanceSquared(p) > level->tileWidth * level->tileHeight / Tuning::pathSpacingDivisor) {
      // Points are kept only when far enough from the last, compared as squares to avoid a root.
      // With tiles of 40 by 40 and a divisor of 4, for instance, 1600 / 4 = 400, so they must lie
      // more than 20 apart.
      addPathLinePoint(p);
      slashPath.push_back(p);
      // The point is added before its power is paid, so the one that fails to pay still belongs to
      // the dash.
      if (!powerConsume()) attack();
    }
  } else if (state == cooldownState && !nextState) {
    nextState = touchStartsOnHer(t.location) && canEnterDrawState() ? drawState : idleState;
  }
}

void Player::onTouchEnded(GameTouch t) {
  if (!inputEnabled) return;
  // Lifting another finger does not end the hold.
  if (t.id == touch.id) touchHeld = false;
  GameState* state = machine.getCurrentState();
  if (state == drawState) {
    attack();
  } else if (state == endRunState) {
    nextState = idleState;
    machine.changeState(idleState);
  } else if (state == cooldownState || state == runningState) {
    // In a run she still goes on to the target and then turns idle. In the cooldown a release
    // withdraws a stroke chosen earlier.
    nextState = idleState;
  }
}

// Ends the stroke, whether by release, by leaving the room or for lack of power. The power goes to
// cooldown even when nothing was drawn, because entering drawState has already activated it.
void Player::attack() {
  powerCooldown();
  if (slashPath.empty()) {
    machine.changeState(idleState);
  } else {
    // The direction of the last stroke decides, not that of the whole path: a path going right and
    // then up ends facing Up.
    if (slashPath.size() >= 2)
      facing =
          CardinalVector::nearestCardinalDirForVector(slashPath.back() - slashPath[slashPath.size() - 2]);
    else
      facePoint(slashPath.back());
    // Only the trail shows her during the dash; reappear makes her and the shadow visible at its
    // end.
    sprite->setVisible(false);
    if (shadow) shadow->setVisible(false);
    updateShadowPosition();
    updateDrawingOrder();
    machine.changeState(attackState);
  }
  // Removes only the guide line. slashPath must stay, since dashUpdate is about to follow it.
  clearPathLine();
}

// ------------------------------------------------------------------ running

void Player::runningUpdate(float dt) {
  // A resting finger sends no moves, yet the place under it changes when the view scrolls.
  // Replaying the touch works out runTarget afresh on every update.
  if (touchHeld) onTouchMoved(touch);
  if (machine.getCurrentState() != runningState) return;
  if (facing != animatedFacing) {
    playRunAnimation();
    animatedFacing = facing;
  }
  const Vec2f position = getPosition();
  const float step = speed * dt;
  Vec2f candidate;
  // The last step lands on the target instead of passing it. At speed 100 and dt 0.05 the step is
  // 5, so with 3 left she goes straight there.
  if (position.distance(runTarget) < step) {
    candidate = runTarget;
    // The state changes before the move is checked, but the rest of the method still carries the
    // step out. Later lines must therefore not assume she is still running.
    machine.changeState(nextState ? nextState : idleState);
  } else {
    candidate = position + (runTarget - position).getNormalized() * step;
  }
  // Slides along a wall by keeping one axis of the step. From (10, 10) a blocked (13, 14) becomes
  // (13, 10), or else (10, 14). An axis counts only if the target is still more than slideMargin
  // away on it, so she does not creep along the wall for a tiny remainder.
  if (!level->isPositionValid(candidate)) {
    const Vec2f alongX(candidate.x, position.y);
    const Vec2f alongY(position.x, candidate.y);
    if (level->isPositionValid(alongX) && std::fabs(candidate.x - runTarget.x) > Tuning::slideMargin) {
      candidate = alongX;
    } else if (level->isPositionValid(alongY) && std::fabs(candidate.y - runTarget.y) > Tuning::slideMargin) {
      candidate = alongY;
    } else {
      // Arriving may already have chosen the next state above; changing again would enter it
      // twice.
      if (machine.getCurrentState() == runningState) machine.changeState(nextState ? nextState : idleState);
      return;
    }
  }
  // Asked for the final spot, after any slide, and before she is moved onto it.
  HazardObject* hazard = level->getPositionHazard(candidate);
  if (!hazard) {
    sprite->setPosition(candidate);
    updateInteractionTarget();
    updateShadowPosition();
    if (stepTiles(candidate)) {
      auto* stairs = dynamic_cast<TileStairs*>(currentTile);
      // Only stepping onto a new tile starts a climb, so standing on stairs does not restart it.
      // This overrides the state chosen on arrival.
      if (stairs && !stairs->blocked) machine.changeState(climbStairStateIn);
    }
    updateDrawingOrder();
    return;
  }
  // The step into the hazard is not taken. She stays at position, and the hit draws her to the
  // ground point of her tile, away from the edge.
  stepTiles(position);
  reappear();
  if (currentTile) returnPosition = currentTile->getTileGroundPos();
  if (!hazard->sound.empty()) actor_sounds::playRandomPitch(hazard->sound, Tuning::hazardGain);
  takeDamage(Tuning::hazardDamage);
  machine.changeState(hitState);
}

// ------------------------------------------------------------------ the dash

void Player::dashUpdate() {
  // Each update takes one path point whatever the frame time, so the number of points sets the
  // length of the dash in updates.
  if (slashIndex >= static_cast<int>(slashPath.size())) {
    machine.changeState(cooldownState);
    return;
  }
  // Empty only on the first update, which places her at the first point and cuts nothing. With
  // points A, B, C the second update cuts from A to B and the third from B to C.
  if (!trailPoints.empty()) {
    const Vec2f prev = trailPoints.back();
    slashVector = slashPath[slashIndex] - prev;

    // Zombies whose bodies this segment crosses; one crossed by the previous
    // segment too is not hurt again.
    if (level->collisionManager && level->objectsLayer) {
      // Only the start is converted while slashVector is passed as it is, so the two spaces may
      // differ by an offset but not by scale or rotation.
      const Vec2f start = level->collisionManager->convertToObjectCoordinates(
          level->objectsLayer->convertToWorldCoordinates(prev));
      vexlo::CollisionShapeLineSegment segment(start, slashVector);
      // Lists kept from one segment to the next: a slash makes no heap calls.
      std::vector<vexlo::CollisionInfo>& found = slashFound;
      found.clear();
      if (level->collisionManager->checkCollision(&segment, &found)) {
        std::vector<Zombie*>& hitNow = slashHitNow;
        hitNow.clear();
        for (const vexlo::CollisionInfo& info : found) {
          if (!info.otherShape || info.otherShape->tag != "zombie") continue;
          // The cast is unchecked: every shape tagged "zombie" must carry a Zombie in userData.
          auto* zombie = static_cast<Zombie*>(info.otherShape->userData);
          if (!zombie) continue;
          if (std::find(hitNow.begin(), hitNow.end(), zombie) == hitNow.end()) hitNow.push_back(zombie);
          if (std::find(hitZombies.begin(), hitZombies.end(), zombie) == hitZombies.end()) {
            actor_sounds::playRandomPitch("sfx/sword3", Tuning::cutGain);
            zombie->applyDamage(Tuning::cutDamage, prev, slashVector);
          }
        }
        // Makes this segment's zombies the ones the next segment skips, and keeps the other list's
        // storage for reuse.
        hitZombies.swap(hitNow);
      }
    }

    bool cutSomething = false;
    // Tests the start of the segment and two points along it. Only the first cut makes a sound,
    // however many of the three bite.
    for (const Vec2f point : {prev, prev + slashVector * Tuning::cutPointNear, prev + slashVector * Tuning::cutPointFar}) {
      if (cutFurnitureAt(point, slashVector, !cutSomething)) cutSomething = true;
    }
    // The blade stops shortly after biting into furniture.
    if (cutSomething && static_cast<int>(slashPath.size()) > slashIndex + 2) {
      // Keeps the current point and one more. With 8 points and slashIndex 3 the path shrinks to
      // 5, and point 4 is pulled to within bladeStop of point 3. The test above ensures that
      // resize only ever shortens.
      slashPath.resize(slashIndex + 2);
      Vec2f& last = slashPath.back();
      const Vec2f before = slashPath[slashPath.size() - 2];
      if (before.distance(last) >= Tuning::bladeStop)
        last = before + (last - before).getNormalized() * Tuning::bladeStop;
    }
  }

  const Vec2f next = slashPath[slashIndex];
  // Tested before she moves, so she is still at the previous point. Settling comes first, then the
  // tile, then reappear, because each relies on the position left by the one before.
  if (level->getPositionHazard(next)) {
    settleAfterDash();
    stepTiles(getPosition());
    actor_sounds::playRandomPitch("sfx/electric", Tuning::electricGain);
    reappear();
    if (currentTile) returnPosition = currentTile->getTileGroundPos();
    actor_sounds::stop(whooshSoundId);
    machine.changeState(hitState);
    return;
  }

  trailPoints.push_back(next);
  sprite->setPosition(next);
  ++slashIndex;
  if (slashIndex >= static_cast<int>(slashPath.size())) {
    // The blade also bites where the dash ends: a stroke that ends inside a
    // roadblock cuts it instead of leaving her standing in it.
    if (slashPath.size() >= 2) cutFurnitureAt(next, slashVector);
    // Comes after the final cut, which may have freed the spot, and before stepTiles, so that the
    // tile matches where she really ends.
    settleAfterDash();
    stepTiles(getPosition());
    reappear();
    machine.changeState(cooldownState);
    actor_sounds::stop(whooshSoundId);
    actor_sounds::playRandomPitch("sfx/sword2", Tuning::dashEndGain);
    actor_sounds::playRandomPitch("sfx/wood1", Tuning::dashEndWoodGain);
  }
  // Drawn before the oldest point is dropped, so the streak shows up to trailLength + 1 points.
  feedTrail();
  if (trailPoints.size() > Tuning::trailLength) trailPoints.pop_front();
  if (trailPoints.empty()) popTrail();
}

// Returns whether there was something to cut at the point. The caller uses this to shorten the
// path and to keep later cuts of the same segment silent.
bool Player::cutFurnitureAt(Vec2f point, Vec2f slash, bool withSound) {
  Level::AttackData data = level->getAttackData(point);
  if (!data.cuttable) return false;
  data.cuttable->cut(slash);
  if (withSound) actor_sounds::playRandomPitch("sfx/sword3", Tuning::cutGain);
  return true;
}

void Player::settleAfterDash() {
  // Path points are only checked against walls and solid furniture while they
  // are drawn, and the blade's stop after a cut lands between them: the end of
  // a dash can lie inside a wall or furniture, where every step is refused.
  // Step back along the path to the nearest spot she can stand on.
  if (level->isPositionValid(getPosition())) return;
  Vec2f from = getPosition();
  // Starts from the last point reached. At the end of a dash that is where she stands, a segment
  // of length zero that the inner loop skips.
  for (int i = std::min(slashIndex, static_cast<int>(slashPath.size())) - 1; i >= 0; --i) {
    const Vec2f to = slashPath[i];
    const float length = from.distance(to);
    // Tries spots from the far end backwards: a length of 10 with a step of 4 tests 0, 4 and 8.
    // The strict comparison also prevents a division by zero when two points coincide.
    for (float back = 0.0f; back < length; back += kSettleStep) {
      const Vec2f spot = from + (to - from) * (back / length);
      if (level->isPositionValid(spot)) {
        sprite->setPosition(spot);
        return;
      }
    }
    from = to;
  }
  // The loop stops short of each segment's near end, so the first point is tested here. If it is
  // blocked too, she stays where she is.
  if (!slashPath.empty() && level->isPositionValid(slashPath.front())) sprite->setPosition(slashPath.front());
}

void Player::cooldownUpdate(float dt) {
  // Drains the trail from its oldest end, one point per update, so the streak shrinks towards her.
  if (!trailPoints.empty()) {
    feedTrail();
    trailPoints.pop_front();
    if (trailPoints.empty()) {
      if (auto streak = std::dynamic_pointer_cast<GameDrawSplineTrail>(trail)) streak->clear();
    }
  }
  cooldownTimer += dt;
  // Waits for the trail as well as the time, because dashUpdate takes an empty trail as the sign
  // of a new dash.
  if (cooldownTimer >= attackCooldownTime() && trailPoints.empty()) {
    if (nextState == drawState) {
      machine.changeState(drawState);
      nextState = idleState;
    } else {
      machine.changeState(idleState);
    }
  }
}

// ------------------------------------------------------------------ hits

void Player::wasHitByZombie(int damage) {
  GameState* state = machine.getCurrentState();
  // A hit is ignored while she is already hurt, dashing or dead. It can interrupt a stroke being
  // drawn or a climb.
  if (state == hitState || state == attackState || state == deadState) return;
  engine::logInfo("Player", "Hit!");
  // Her own position, so hitUpdate leaves her in place; a hazard sets the ground point of the tile
  // instead.
  returnPosition = getPosition();
  machine.changeState(hitState);
  takeDamage(static_cast<float>(damage));
  actor_sounds::playRandomPitch("sfx/bite1", Tuning::biteGain);
}

void Player::hitEnter() {
  hitTimer = 0.0f;
  // The touch handlers return at once until hitUpdate restores input.
  inputEnabled = false;
  if (vexlo::GameColorManager* colors = vexlo::GameEngine::instance()->getColorManager())
    colors->enqueueTransition("hit", Tuning::hitTransition);
  if (currentTile && currentTile->room && currentTile->room->floor)
    currentTile->room->floor->enablePreset(Tuning::presetFade);
  if (playerData) {
    const GameState* power = playerData->machine.getCurrentState();
    // A hit while drawing ends the active power here; once a dash has begun, attack has already
    // done so.
    if (power && power->label == "powerActiveState") powerCooldown();
  }
  // Drops everything the stroke and the dash collected, so the next dash begins with an empty
  // trail.
  slashPath.clear();
  clearPathLine();
  trailPoints.clear();
  if (auto streak = std::dynamic_pointer_cast<GameDrawSplineTrail>(trail)) streak->clear();
  playAnimation(kHurt, true, Tuning::hurtFrameTime, false);
}

// Covers the share hitPushRate * dt of the remaining way, so she slows down as she nears
// returnPosition. With a rate of 5 and dt 0.02 the share is 0.1: from 20 away she moves 2, and
// within 0.1 she snaps to the spot.
void Player::hitUpdate(float dt) {
  hitTimer += dt;
  const Vec2f position = getPosition();
  if (position.distance(returnPosition) >= Tuning::hitPushRate * dt)
    sprite->setPosition(position + (returnPosition - position) * (Tuning::hitPushRate * dt));
  else
    sprite->setPosition(returnPosition);
  updateDrawingOrder();
  updateShadowPosition();
  if (hitTimer >= Tuning::hitDuration) {
    // Must come before the state change, since deadEnter switches input off again.
    inputEnabled = true;
    machine.changeState(lifeLeft() > 0 ? idleState : deadState);
  }
}

void Player::deadEnter() {
  actor_sounds::playAtPitch("sfx/death1", Tuning::deathPitch, Tuning::deathGain);
  if (vexlo::GameSoundManager* sound = vexlo::GameEngine::instance()->getSoundManager())
    sound->fadeIn_BGM("", Tuning::deathMusicFade, Tuning::deathMusicDelay, true, Tuning::deathMusicVolume);
  // deadState has no update handler, and both touches and zombie hits are ignored in it, so
  // nothing here leads out of it.
  inputEnabled = false;
  playAnimation(kDie, false, Tuning::deathFrameTime, false);
}

// ------------------------------------------------------------------ stairs

void Player::climbInEnter() {
  auto* stairs = dynamic_cast<TileStairs*>(currentTile);
  // Cleared first, so a room from an earlier climb cannot pass for this one's destination.
  arrivalRoom = nullptr;
  if (!stairs) {
    machine.changeState(idleState);
    return;
  }
  const Vec2f ground = stairs->getTileGroundPos();
  // Orientation 1 climbs up the screen, seen from behind, and comes out downwards, seen from the
  // front; otherwise the reverse.
  if (stairs->orientation == 1) {
    climbInTarget = ground + Vec2f(0, Tuning::climbIn);
    playAnimation(kRunBack, true, Tuning::climbFrameTime, false);
    climbOutAnimation = kRunFront;
  } else {
    climbInTarget = ground + Vec2f(0, -Tuning::climbIn);
    playAnimation(kRunFront, true, Tuning::climbFrameTime, false);
    climbOutAnimation = kRunBack;
  }
  BuildingFloor* floor = stairs->room ? stairs->room->floor : nullptr;
  Building* building = level->building.get();
  int target = -1;
  // Direction 1 leads to the floor with the next lower index, any other value to the next higher.
  // -1 stays when there is no floor and fails the range check below.
  if (floor && building) target = floor->index + (stairs->direction == 1 ? -1 : 1);
  // With ground (100, 200), orientation 1, direction 1 and offsets of 30 in, 40 across and 30 out,
  // she walks to (100, 230), appears at (60, 230) and leaves to (60, 200).
  arrivalPosition = climbInTarget + Vec2f(stairs->direction == 1 ? -Tuning::climbArrival : Tuning::climbArrival, 0);
  if (building && target >= 0 && target < static_cast<int>(building->floors.size())) {
    BuildingFloor* other = building->floors[target].get();
    // A cell spans three tiles each way, so column 7 and row 4 give cell (2, 1). The room at that
    // same cell of the other floor is the destination.
    const int c = stairs->col / 3;
    const int r = stairs->row / 3;
    if (other && c >= 0 && r >= 0 && c < other->width && r < other->height) {
      if (TileCell* cell = other->getTileCell(c, r)) arrivalRoom = cell->room;
    }
  }
  if (stairs->orientation == 1) {
    climbOutTarget = arrivalPosition + Vec2f(0, -Tuning::climbOut);
    // Set for the walk out, so the idle picture that follows it faces the right way.
    facing = CardinalVector::Down;
  } else {
    climbOutTarget = arrivalPosition + Vec2f(0, Tuning::climbOut);
    facing = CardinalVector::Up;
  }
  if (!arrivalRoom) engine::logWarning("Player", "stairs lead to no room; she stays on this floor");
}

void Player::climbInUpdate(float dt) {
  const Vec2f position = getPosition();
  const float step = speed * dt;
  if (position.distance(climbInTarget) < step) {
    if (!arrivalRoom) {
      // Stairs without a floor behind them: walk back off them.
      machine.changeState(idleState);
      return;
    }
    // The floor is read through currentTile, so this must precede clearing it. The change of floor
    // bypasses stepTiles: the new tile is assigned directly, without its enter and exit calls.
    BuildingFloor* leaving = currentTile && currentTile->room ? currentTile->room->floor : nullptr;
    if (leaving) level->flushAllRoomsInFloor(leaving);
    currentTile = nullptr;
    level->instantShowRoom(arrivalRoom);
    sprite->setPosition(arrivalPosition);
    updateShadowPosition();
    currentTile = level->getNearestTile(arrivalPosition);
    machine.changeState(climbStairStateOut);
  } else {
    sprite->setPosition(position + (climbInTarget - position).getNormalized() * step);
    updateShadowPosition();
  }
}

void Player::climbOutEnter() {
  playAnimation(climbOutAnimation, true, Tuning::climbFrameTime, false);
  BuildingFloor* floor = arrivalRoom ? arrivalRoom->floor : nullptr;
  if (!floor) return;
  // The run notices the new floor by itself (GameSceneContext::checkFloorChange).
  floor->enablePreset(Tuning::presetFade);
  vexlo::GameSoundManager* sound = vexlo::GameEngine::instance()->getSoundManager();
  // Music already playing is left alone, so floors that share a tune do not restart it.
  if (sound && sound->getCurrentBGM() != floor->bgm)
    sound->fadeIn_BGM(floor->bgm, Tuning::floorMusicFade, Tuning::floorMusicDelay, true, floor->bgmVolume);
}

void Player::climbOutUpdate(float dt) {
  const Vec2f position = getPosition();
  const float step = speed * dt;
  if (position.distance(climbOutTarget) < step) {
    sprite->setPosition(climbOutTarget);
    updateShadowPosition();
    // Recording the tile here means stepTiles sees no change while she remains on it, so a stair
    // tile underfoot does not send her straight back.
    currentTile = level->getNearestTile(climbOutTarget);
    machine.changeState(idleState);
    BuildingFloor* floor = arrivalRoom ? arrivalRoom->floor : nullptr;
    Building* building = level->building.get();
    // The last floor counts as the top: with 5 floors, index 4. The message appears on each
    // arrival there by stairs.
    if (floor && building && floor->index == static_cast<int>(building->floors.size()) - 1) {
      if (LevelMessages* messages = level->context ? level->context->levelMessages() : nullptr)
        messages->pushMessageWithIcon("Top floor", "It should be here.", "GUI/info.png", Tuning::topFloorMessageSeconds, nullptr);
    }
    // Each completed climb saves the player's data; player data of another type, or none, is
    // skipped.
    if (auto* stored =
            dynamic_cast<PlayerPersistentData_Morvalen*>(vexlo::GameEngine::instance()->getPlayerData()))
      stored->commitAllPersistentData();
  } else {
    sprite->setPosition(position + (climbOutTarget - position).getNormalized() * step);
    updateShadowPosition();
  }
}
