/*
 * Lets a small thing rest on furniture and, once it is loose, turns a nearby dash into a slide
 * across the floor. Each frame update() asks kickedNow() for a slash direction, hands it to
 * kick(), then moves the sprite and slows it. While attachedTo is set none of this happens;
 * canMoveTo() confines every step to the current room.
 */
#include "game/level/objects/FlyingObject.h"
#include "engine/base/PortableMath.h"

#include <cmath>
#include <cstdlib>

#include "game/level/LevelPlayer.h"
#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/objects/FurnitureSetup.h"
#include "game/objects/GameSprite.h"

void FlyingObject::init(Level* l, vexlo::Vec2f position, LevelObjectPrototype* p) {
  auto* proto = dynamic_cast<FlyingObjectPrototype*>(p);
  if (!proto) {
    LevelObject::init(l, position, p);
    return;
  }
  LevelObject::init(l, position + proto->relativePosition, p);
  FurnitureSetup::showPicture(*this, "FlyingObject", proto->picture, 0.0f, proto->spriteOffset);
  sprite->setVertexColor(proto->tint.r, proto->tint.g, proto->tint.b);
  // The room sets instance only after the furniture's init, so a thing is attached only when its
  // parent was loaded before it.
  if (proto->parent && proto->parent->instance) {
    attachedTo = proto->parent->instance;
    // Lies on top of the furniture and is drawn with it.
    if (attachedTo->sprite) sprite->setOrder(attachedTo->sprite->getOrder());
  }
  if (proto->rotation != 0.0f) sprite->setRotation(proto->rotation);
  kickRadius = proto->kickRadius;
  weight = proto->weight;
  spin = proto->spin;
  friction = proto->friction;
  flutter = proto->flutter;
}

void FlyingObject::detachCutObj() {
  attachedTo = nullptr;
  updateDrawingOrder();
}

bool FlyingObject::kickedNow(vexlo::Vec2f& slashDirection) const {
  // Distance first: most papers lie far from her, and the state test costs more.
  const LevelPlayer* player = level->playerView;
  if (!player) return false;
  // Squared values avoid a root: a radius of 20 lets through squared distances up to 400.
  if (player->playerPosition().distanceSquared(sprite->getPosition()) > kickRadius * kickRadius) return false;
  if (!player->isDashing()) return false;
  slashDirection = player->slashValue().getNormalized();
  return true;
  return false;
}

void FlyingObject::kick(vexlo::Vec2f slashDirection) {
  direction = slashDirection;
  // Adds to the present speed, so each dashing frame within the radius pushes again. With weight 2
  // and a remainder of 1 the gain is 5.5.
  speed += (10.0f + static_cast<float>(level->randomNumber() % 3)) / weight;
  moving = true;
}

bool FlyingObject::canMoveTo(vexlo::Vec2f from, vexlo::Vec2f to) const {
  if (!level->isPositionValid(to)) return false;
  const Tile* here = level->getTileAt(from);
  const Tile* there = level->getTileAt(to);
  return here && there && here->room == there->room;
}

void FlyingObject::update(float dt) {
  if (attachedTo || !sprite) return;
  const bool wasMoving = moving;
  vexlo::Vec2f slashDirection;
  // kick() divides by weight, so a weight of zero means the thing cannot be kicked.
  if (weight > 0.0f && kickedNow(slashDirection)) kick(slashDirection);
  if (!moving) return;

  if (wasMoving)
    phase += dt;
  else
    phase = static_cast<float>(level->randomNumber() % 100) / 10.0f;

  const vexlo::Vec2f position = sprite->getPosition();
  vexlo::Vec2f target = position + direction * (speed * dt);
  if (flutter != 0.0f)
    target += vexlo::Vec2f(engine::pmath::sin(5.0f * phase), engine::pmath::cos(5.0f * phase)) * (flutter * 0.5f * speed * dt);
  // spin is a divisor: a larger value turns the thing more slowly, and zero leaves its angle
  // alone.
  if (spin > 0.0f) sprite->setRotation(sprite->getRotation() + dt * speed / spin);

  const float slowed = speed - dt * speed * friction;
  // The cast drops the fraction, so anything below 2 stops. Speed 10 with friction 2 and dt 0.1
  // gives 8 and slides on; 1.9 becomes 1 and halts.
  if (static_cast<int>(std::fabs(slowed)) <= 1) {
    speed = 0.0f;
    moving = false;
  } else {
    speed = slowed;
  }

  // Along a wall when only one axis is free.
  const vexlo::Vec2f candidates[] = {target, {target.x, position.y}, {position.x, target.y}};
  // The first free candidate wins: the full step, then x alone, then y alone. If none is free the
  // thing stops dead.
  for (const vexlo::Vec2f& candidate : candidates) {
    if (canMoveTo(position, candidate)) {
      sprite->setPosition(candidate);
      updateDrawingOrder();
      return;
    }
  }
  speed = 0.0f;
  moving = false;
}
