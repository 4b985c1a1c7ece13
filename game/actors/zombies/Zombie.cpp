/*
 * Runs a zombie's behaviour from creation to removal. makeZombie fills a new object with its
 * kind's numbers; init then places it in the level, records its room and starts a state machine.
 * Each frame the current state's handler steers by `destination`: facing and step both derive from
 * it, and setPosition keeps the step on valid ground inside the room. Damage arrives through
 * applyDamage, which moves the machine to the pause or to death. Death plays an effect, and the
 * end of that effect takes the zombie out of the level and may report its room cleared.
 */
#include "game/actors/zombies/Zombie.h"
#include "engine/base/Rand48.h"
#include "engine/base/PortableMath.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/actors/ActorSounds.h"
#include "game/level/effects/ZombieDeath.h"
#include "game/actors/player/CardinalVector.h"
#include "game/actors/player/Player.h"
#include "game/actors/zombies/ZombieFast.h"
#include "game/actors/zombies/ZombieKinds.h"
#include "game/actors/zombies/ZombieNormal.h"
#include "game/actors/zombies/ZombieStrong.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/collision/CollisionManagerObject.h"
#include "game/collision/CollisionShapeRectangle.h"
#include "game/core/GameState.h"
#include "game/level/BloodManager.h"
#include "game/level/Camera.h"
#include "game/level/Level.h"
#include "game/level/LevelContext.h"
#include "game/level/Tile.h"
#include "game/objects/GameParticleSystem.h"
#include "game/objects/GameSprite.h"
#include "game/objects/geometry/Color4f.h"

using vexlo::GameState;
using vexlo::Vec2f;

namespace {

// lrand48 scaled to [0, 1).
float unitDraw() {
  return static_cast<float>(engine::lrand48() * (1.0 / 2147483648.0));
}

}  // namespace

Zombie::Zombie() = default;
Zombie::~Zombie() = default;

// The subclass supplies the behaviour and the row from zombieKind the numbers. Both treat an
// unknown type as Normal, so the two cannot disagree. Call init afterwards: it takes the starting
// life from the maxLife copied here.
Zombie* Zombie::makeZombie(ZombieType type) {
  Zombie* z = nullptr;
  ZombieStrong* strong = nullptr;
  switch (type) {
    case Fast:
      z = new ZombieFast();
      break;
    case Strong:
      z = strong = new ZombieStrong();
      break;
    default:
      z = new ZombieNormal();
      break;
  }
  const ZombieKind& kind = zombieKind(type);
  z->animPrefix = kind.animPrefix;
  z->idleFrameTime = kind.idleFrameTime;
  z->walkFrameTime = kind.walkFrameTime;
  z->attackFrameTime = kind.attackFrameTime;
  z->speed = kind.speed;
  z->maxLife = kind.maxLife;
  z->biteDamage = kind.biteDamage;
  z->biteReach = kind.biteReach;
  z->attackRange = kind.attackRange;
  z->cooldownFactor = kind.cooldownFactor;
  z->attackDuration = kind.attackDuration;
  z->biteStart = kind.biteStart;
  z->biteEnd = kind.biteEnd;
  z->chaseRange = kind.chaseRange;
  z->giveUpRange = kind.giveUpRange;
  z->expValue = kind.expValue;
  z->goldValue = kind.goldValue;
  z->biteSize = kind.biteSize;
  // slamTime is a member of ZombieStrong alone, which is why the typed pointer is kept beside `z`.
  if (strong) strong->slamTime = kind.slamTime;
  return z;
}

void Zombie::init(Level* lvl, Vec2f position, LevelObjectPrototype* proto) {
  // Must come first: the lines below already use `level` and `sprite`.
  LevelObject::init(lvl, position, proto);
  level->zombies.push_back(this);
  sprite->setName("Zombie");
  // Recorded once, at the starting position. setPosition refuses to leave the current room, so
  // this stays good for the room-cleared check after death.
  room = roomAt(position);
  level->zombieRooms.emplace_back(this, room);

  setupShadow(ShadowData{1, vexlo::Size(12, 3)}, room);
  updateShadowPosition();

  facing = CardinalVector::Down;
  animatedFacing = 4;
  life = maxLife;
  separationMagnitude = 0;
  neighbourRadius = 20;

  collisionShape = new vexlo::CollisionShapeRectangle(ZombieBody::origin, ZombieBody::size);
  collisionShape->userData = this;
  collisionShape->tag = "zombie";
  if (level->collisionManager) level->collisionManager->addCollisionShape(collisionShape);
  sprite->bindCollisionShape(collisionShape);

  // Comes last because it starts the idle state, whose enter handler uses the sprite, the position
  // and the facing set above.
  createStates();
}

void Zombie::createStates() {
  idleState = new GameState("idleState");
  patrolState = new GameState("patrolState");
  chaseState = new GameState("chaseState");
  attackState = new GameState("attackState");
  attackCooldownState = new GameState("attackCooldownState");
  hitState = new GameState("hitState");
  deathState = new GameState("deathState");

  // The zombie holds on to every registration's token together with the handlers, which capture
  // `this`.
  auto keep = [this](std::shared_ptr<void> token) { stateTokens.push_back(std::move(token)); };
  keep(idleState->onEnter.registerObserver([this] { idleEnter(); }));
  keep(idleState->onUpdate.registerObserver([this](float dt) { idleUpdate(dt); }));
  keep(patrolState->onEnter.registerObserver([this] { patrolEnter(); }));
  keep(patrolState->onUpdate.registerObserver([this](float dt) { patrolUpdate(dt); }));
  keep(chaseState->onEnter.registerObserver([this] { chaseEnter(); }));
  keep(chaseState->onUpdate.registerObserver([this](float dt) { chaseUpdate(dt); }));
  keep(attackState->onEnter.registerObserver([this] { attackEnter(); }));
  keep(attackState->onUpdate.registerObserver([this](float dt) { attackUpdate(dt); }));
  keep(attackCooldownState->onEnter.registerObserver([this] { cooldownEnter(); }));
  keep(attackCooldownState->onUpdate.registerObserver([this](float dt) { cooldownUpdate(dt); }));
  // Death has an enter handler but no update handler, and nothing here leads out of it, so a dead
  // zombie no longer moves, bites or changes state.
  keep(deathState->onEnter.registerObserver([this] { deathEnter(); }));

  machine.addState(idleState);
  machine.addState(patrolState);
  machine.addState(chaseState);
  machine.addState(attackState);
  machine.addState(deathState);
  machine.addState(attackCooldownState);
  // Created for completeness but never entered: a hit goes straight to the cooldown.
  hitStateOwner.reset(hitState);
  machine.changeState(idleState);
}

// ------------------------------------------------------------------ queries

Vec2f Zombie::getPosition() const {
  return sprite ? sprite->getPosition() : Vec2f();
}

bool Zombie::isInState(const std::string& label) const {
  const GameState* state = machine.getCurrentState();
  return state && state->label == label;
}

bool Zombie::isDead() const {
  return machine.getCurrentState() == deathState;
}

Vec2f Zombie::dirVector() const {
  return destination - getPosition();
}

void Zombie::updateDirFacing() {
  // Reads `destination`, so set that first; otherwise the zombie faces its previous target.
  facing = CardinalVector::nearestCardinalDirForVector(dirVector());
}

Vec2f Zombie::velocity(float dt) const {
  // Despite the name this is the step for one frame, in pixels: a normal zombie at speed 15 with
  // dt 1/60 gets a vector 0.25 long.
  return dirVector().getNormalized() * (speed * dt);
}

Room* Zombie::roomAt(Vec2f p) const {
  Tile* tile = level->getTileAt(p);
  return tile ? tile->room : nullptr;
}

bool Zombie::samePlayerRoom() const {
  Tile* playerTile = level->getPlayerTile();
  Room* mine = roomAt(getPosition());
  // A zombie off the tiles or without a room matches nobody, even if the player's tile has no room
  // either.
  return playerTile && mine && playerTile->room == mine;
}

float Zombie::playerDistance() const {
  return getPosition().distance(level->getPlayerPos());
}

bool Zombie::isPlayerWithinChaseThreshold() const {
  return samePlayerRoom() && playerDistance() <= chaseRange;
}

bool Zombie::isPlayerWithinAttackThreshold() const {
  return samePlayerRoom() && playerDistance() <= attackRange;
}

// Leaving the room ends a chase at any distance. Within it, giveUpRange is larger than chaseRange
// (300 against 200 for a normal zombie), so one standing near the edge of its sight does not flip
// between chasing and idling.
bool Zombie::isPlayerOutsideGiveUpThreshold() const {
  if (!samePlayerRoom()) return true;
  return playerDistance() >= giveUpRange;
}

bool Zombie::isPositionValid(Vec2f p) const {
  return level->isPositionValid(p) && !level->getPositionHazard(p);
}

bool Zombie::setPosition(Vec2f p) {
  Tile* tile = level->getTileAt(p);
  const Vec2f current = getPosition();
  // The room test looks at the full step before any slide is tried, so a step that would cross
  // into another room is refused outright.
  if (!tile || tile->room != roomAt(current)) return false;
  Vec2f accepted = p;
  if (!isPositionValid(p)) {
    // A blocked step keeps one of its two parts, x before y. From (100, 50) towards (103, 54) it
    // tries (103, 50), then (100, 54), and fails if neither will do.
    const Vec2f alongX(p.x, current.y);
    const Vec2f alongY(current.x, p.y);
    // A slide must stay in the room as well.
    if (isPositionValid(alongX) && roomAt(alongX) == tile->room)
      accepted = alongX;
    else if (isPositionValid(alongY) && roomAt(alongY) == tile->room)
      accepted = alongY;
    else
      return false;
  }
  sprite->setPosition(accepted);
  updateShadowPosition();
  return true;
}

void Zombie::updateShadowPosition() {
  if (shadow) shadow->setPosition(getPosition() + Vec2f(0, -3));
}

void Zombie::separation(float) {
  Vec2f sum;
  int count = 0;
  const Vec2f own = getPosition();
  for (Zombie* other : level->zombies) {
    // The dead stay in level->zombies until their death effect ends, so they have to be skipped
    // here.
    if (other == this || other->isDead()) continue;
    const float d = own.distance(other->getPosition());
    if (d >= neighbourRadius) continue;
    // Two zombies on the same spot have no direction apart; they are left alone.
    if (d <= 0) continue;
    // The push grows as the gap shrinks: with a radius of 20, a neighbour 10 pixels away weighs 2
    // and one 5 pixels away weighs 4. Neighbours on opposite sides can cancel out, which leaves a
    // magnitude of 0 and no push.
    sum += (own - other->getPosition()).getNormalized() * (neighbourRadius / d);
    ++count;
  }
  // Nobody near: no push (one left over from a crowd long gone would still
  // turn every chase target about the world's origin, far off her).
  if (count == 0) {
    separationMagnitude = 0;
    return;
  }
  const Vec2f average = sum / static_cast<float>(count);
  separationMagnitude = average.length();
  separationDir = average.getNormalized();
}

void Zombie::cohesion(float) {}

void Zombie::alignment(float) {}

Vec2f Zombie::facingVector() const {
  switch (facing) {
    case CardinalVector::Up:
      return {0, 1};
    case CardinalVector::Down:
      return {0, -1};
    case CardinalVector::Left:
      return {-1, 0};
    case CardinalVector::Right:
      return {1, 0};
    default:
      return {0, 0};
  }
}

void Zombie::shakeCamera(float energy) {
  // The camera belongs to the run's scene; a level played elsewhere has none.
  if (level && level->context) level->context->shakeCamera(energy);
}

// ------------------------------------------------------------------ animations

void Zombie::playFacingAnimation(const char* back, const char* front, const char* side, bool loop,
                                 float frameTime) {
  // Front pictures serve Down and any facing not named below. Left and right share the side
  // pictures, flipped for left.
  const char* suffix = front;
  bool mirrored = false;
  if (facing == CardinalVector::Up) suffix = back;
  if (facing == CardinalVector::Left || facing == CardinalVector::Right) suffix = side;
  if (facing == CardinalVector::Left) mirrored = true;
  sprite->setAnimation(animationName(suffix), loop, frameTime, Vec2f());
  sprite->setSpriteOffset(vexlo::GameSprite::BOTTOM_CENTER, Vec2f(0, -3));
  sprite->setFlipX(mirrored);
}

const std::string& Zombie::animationName(const char* suffix) {
  // Suffixes are compared by address, not by text, so callers should pass string literals, which
  // also outlive the stored pointer. The prefix is checked too, because animPrefix may change
  // during the zombie's life: equal length plus a matching start means the whole name is the same.
  for (const AnimationName& known : animationNames_) {
    if (known.suffix == suffix && known.name.size() == animPrefix.size() + std::strlen(suffix) &&
        known.name.starts_with(animPrefix))
      return known.name;
  }
  // Growing the vector can move the names, so use a returned reference before the next call that
  // might add one.
  animationNames_.push_back({suffix, animPrefix + suffix});
  return animationNames_.back().name;
}

void Zombie::playIdleAnimation() {
  playFacingAnimation("/Idle_Back/Idle_Back_", "/Idle_Front/Idle_Front_", "/Idle_Side/Idle_Side_", true,
                      idleFrameTime);
}

void Zombie::playWalkAnimation() {
  playFacingAnimation("/Walk_Back/Walk_Back_", "/Walk_Front/Walk_Front_", "/Walk_Side/Walk_Side_", true,
                      walkFrameTime);
}

void Zombie::playAttackAnimation() {
  playFacingAnimation("/Attack_Back/Attack_Back_", "/Attack_Front/Attack_Front_", "/Attack_Side/Attack_Side_",
                      false, attackFrameTime);
}

// ------------------------------------------------------------------ states

void Zombie::idleEnter() {
  animatedFacing = 4;
  // Targets its own spot, so no old destination is carried into the wait.
  destination = getPosition();
  playIdleAnimation();
  // Waits between one and two seconds, so zombies that start together do not all set off together.
  idleTimer = 1.0f + unitDraw();
}

void Zombie::idleUpdate(float dt) {
  if (facing != animatedFacing) {
    playIdleAnimation();
    animatedFacing = facing;
  }
  idleTimer -= dt;
  if (idleTimer <= 0) machine.changeState(patrolState);
  // Checked after the timer, so a player in range is chased even on the frame the wait runs out.
  if (isPlayerWithinChaseThreshold()) machine.changeState(chaseState);
}

void Zombie::patrolEnter() {
  // Any tile of the room may be drawn, even one that cannot be stood on; patrolUpdate goes back to
  // idle when the way is blocked. With no room there are no candidates, and the zombie targets its
  // own position and soon idles again.
  Room* mine = roomAt(getPosition());
  std::vector<Tile*> candidates;
  for (const auto& [key, tile] : level->tiles)
    if (tile && mine && tile->room == mine) candidates.push_back(tile.get());
  destination = candidates.empty()
                    ? getPosition()
                    : candidates[static_cast<std::size_t>(level->randomNumber()) % candidates.size()]->getTileGroundPos();
  updateDirFacing();
  playWalkAnimation();
}

void Zombie::patrolUpdate(float dt) {
  if (facing != animatedFacing) {
    playWalkAnimation();
    animatedFacing = facing;
  }
  const Vec2f v = velocity(dt);
  // Once what is left is no longer than one step, it lands exactly on the target. With a step of
  // 0.25 and 0.1 to go, a full step would overshoot.
  if (getPosition().distance(destination) > v.length()) {
    if (!setPosition(getPosition() + v)) machine.changeState(idleState);
  } else {
    setPosition(destination);
    machine.changeState(idleState);
  }
  updateDrawingOrder();
  if (isPlayerWithinChaseThreshold()) machine.changeState(chaseState);
}

void Zombie::chaseEnter() {
  actor_sounds::playRandomPitch("sfx/zombie1", 0.4f);
  destination = level->getPlayerPos();
  updateDirFacing();
  playWalkAnimation();
}

void Zombie::chaseUpdate(float dt) {
  // Re-aims on roughly one frame in thirty, so between draws the zombie heads for where she was
  // and she can sidestep it.
  if (level->randomNumber() % 30 == 1) {
    destination = level->getPlayerPos();
    separation(dt);
    if (separationMagnitude > 0) {
      // Pushes the targets of crowded zombies apart (the target taken as a vector from the origin).
      const Vec2f d = destination;
      // Turns the target but keeps its length. For a target of (300, 400), length 500, a push
      // along (1, 0) of magnitude 2 makes (0.6, 0.8) into (0.8, 0.8), and the new target is about
      // (354, 354).
      destination =
          (d.getNormalized() + separationDir * (0.1f * separationMagnitude)).getNormalized() * d.length();
    }
  }
  updateDirFacing();
  if (facing != animatedFacing) {
    playWalkAnimation();
    animatedFacing = facing;
  }
  // The result is ignored on purpose of the chase: a blocked zombie stays in this state and tries
  // again next frame.
  setPosition(getPosition() + velocity(dt));
  updateDrawingOrder();
  // Giving up returns at once, so the attack test below cannot ask for a second state change in
  // the same frame.
  if (isPlayerOutsideGiveUpThreshold()) {
    machine.changeState(idleState);
    return;
  }
  if (isPlayerWithinAttackThreshold()) {
    machine.changeState(attackState);
  } else if (getPosition().distanceSquared(destination) < 2) {
    destination = level->getPlayerPos();
  }
}

void Zombie::attackEnter() {
  attackTimer = attackDuration;
  bitten = false;
  // The target is fixed for the whole attack, so the lunge goes to where she stood at its start.
  destination = level->getPlayerPos();
  updateDirFacing();
  playAttackAnimation();
  attackCustomStart();
}

void Zombie::bite() {
  if (!level->collisionManager || !level->objectsLayer) return;
  // A normal zombie at (100, 50) facing right gets a centre of (108, 55), and so a 10 by 10 box
  // with its corner at (103, 50), before conversion to the collision manager's coordinates.
  const Vec2f centre = getPosition() + ZombieBody::biteCentre + facingVector() * biteReach;
  const Vec2f corner = level->collisionManager->convertToObjectCoordinates(
      level->objectsLayer->convertToWorldCoordinates(centre - biteSize * 0.5f));
  vexlo::CollisionShapeRectangle box(corner, biteSize);
  std::vector<vexlo::CollisionInfo> found;
  if (!level->collisionManager->checkCollision(&box, &found)) return;
  for (const vexlo::CollisionInfo& info : found) {
    if (!info.otherShape || info.otherShape->tag != "player") continue;
    if (auto* player = static_cast<Player*>(info.otherShape->userData)) player->wasHitByZombie(biteDamage);
  }
}

void Zombie::attackUpdate(float dt) {
  attackTimer -= dt;
  // The timer counts down, so biteStart is the larger number. A normal attack of 1.5 seconds bites
  // between 0.6 and 0.4 left, which is 0.9 to 1.1 seconds after it began.
  if (attackTimer > biteEnd && attackTimer < biteStart) {
    if (!bitten) {
      bitten = true;
      attackCustomImpact();
    }
    // Runs on every frame of the window, so one attack can report several hits to the player;
    // `bitten` limits only the impact hook to once.
    bite();
  }
  attackCustomUpdate(dt);
  // The second test catches a long frame that jumped right over the window: the attack then ends
  // early without a bite. After a bite the rest of the time plays out.
  if (attackTimer <= 0 || (attackTimer < biteEnd && !bitten)) {
    machine.changeState(attackCooldownState);
    return;
  }
  if (getPosition().distanceSquared(destination) > ZombieBody::lungeStop * ZombieBody::lungeStop) {
    setPosition(getPosition() + velocity(dt) * ZombieBody::lungeSpeed);
    updateDrawingOrder();
  }
}

void Zombie::cooldownEnter() {
  destination = getPosition();
  // One to two seconds times the kind's factor, so a fast zombie with 0.5 rests for 0.5 to 1
  // second.
  cooldownTimer = (1.0f + unitDraw()) * cooldownFactor;
  playIdleAnimation();
  animatedFacing = facing;
}

void Zombie::cooldownUpdate(float dt) {
  cooldownTimer -= dt;
  if (cooldownTimer > 0) return;
  // Tested from nearest to furthest: attackRange lies inside chaseRange, so the other order would
  // never reach the attack.
  if (isPlayerWithinAttackThreshold())
    machine.changeState(attackState);
  else if (isPlayerWithinChaseThreshold())
    machine.changeState(chaseState);
  else
    machine.changeState(idleState);
}

// ------------------------------------------------------------------ damage and death

void Zombie::sprayBlood(Vec2f from, Vec2f slash) {
  auto spray = vexlo::GameParticleSystem::create(20);
  // The spray becomes a child of the sprite, so its position is given relative to the zombie.
  spray->setPosition(from - getPosition());
  spray->setAngle(static_cast<float>(engine::pmath::atan2(slash.y, slash.x) * 180.0 / M_PI));
  spray->setAngleVar(10);
  spray->setTexture("square.png");
  spray->setDuration(0.15f);
  spray->setEmissionRate(200);
  spray->setLife(0.3f);
  spray->setLifeVar(0.05f);
  spray->setSpeed(150);
  spray->setSpeedVar(100);
  spray->setStartSize(5);
  spray->setStartSizeVar(2.5f);
  spray->setEndSize(0);
  spray->setStartColor(vexlo::Color4f(0, 0, 0, 1));
  spray->setEndColor(vexlo::Color4f(0, 0, 0, 1));
  spray->setAutoRemoveOnFinish(true);
  sprite->addChild(spray, 1);
}

void Zombie::applyDamage(double damage, Vec2f from, Vec2f slash) {
  // Stored before any state change, because deathEnter passes lastSlash to the death effect.
  lastHitFrom = from;
  lastSlash = slash;
  // Stops a second cut on a dying zombie from entering death again and paying out twice.
  if (isDead()) return;
  actor_sounds::playRandomPitch("sfx/bloody2", 1.0f);
  sprayBlood(from, slash);
  Room* here = roomAt(getPosition());
  if (level->bloodManager && here) level->bloodManager->addSplatter(here, getPosition(), slash, 0.1f);
  life -= damage;
  // Exactly zero counts as dead: at 20 a cut, a normal zombie with 100 life falls on the fifth.
  if (life <= 0) {
    machine.changeState(deathState);
    shakeCamera(1.0f);
    if (level->bloodManager && here) level->bloodManager->addPool(here, getPosition(), 0.4f);
  } else {
    // A hit zombie pauses before it acts again.
    machine.changeState(attackCooldownState);
  }
}

void Zombie::deathEnter() {
  level->onZombieDeath(this);
  actor_sounds::playRandomPitch("sfx/bloody1", 0.9f);
  removeShadow();
  if (prototype) {
    // The zombie does not come back when its room loads again.
    LevelObjectPrototype* proto = prototype;
    // Cleared before the cell removes the prototype, so the zombie keeps no pointer to it whatever
    // the cell then does.
    prototype = nullptr;
    if (proto->cell) proto->cell->removeLevelObject(proto);
  }
  // The effect hangs on the sprite, so the zombie stays in the level until onFinished calls
  // onDeathEffectFinished.
  auto effect = vexlo::plugin_Morvalen::ZombieDeath::create(sprite.get(), Vec2f(0, 13), lastSlash);
  deathEffect = effect;
  sprite->addChild(effect, 0);
  deathEffectToken = effect->onFinished.registerObserver([this] { onDeathEffectFinished(); });
}

void Zombie::onDeathEffectFinished() {
  Room* mine = room;
  Level* lvl = level;
  // Leaves the list before the loop below, or the zombie would find itself and the room would
  // never count as cleared. Others still playing their death effect do count, so when two die
  // together the later effect to end calls onCleared.
  std::erase(lvl->zombies, this);
  lvl->removeObject(this);
  // Only `mine` and `lvl` from here: the zombie waits in the recycle bin.
  for (Zombie* other : lvl->zombies)
    if (other->room == mine) return;
  if (mine) mine->onCleared();
}
