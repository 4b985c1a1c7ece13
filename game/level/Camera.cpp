/*
 * Scrolls the world under a fixed stage. Each update adds the shake to position, moves it towards
 * target and lets refreshCamera shift the layers the opposite way. The bounds are applied only
 * when the layers are placed, so position itself may lie outside them.
 */
#include "game/level/Camera.h"

#include <algorithm>
#include <cmath>

#include "game/collision/CollisionManagerObject.h"
#include "game/core/GameScene.h"
#include "game/level/Level.h"
#include "game/level/LevelContext.h"
#include "game/objects/GameObject.h"
#include "engine/base/PortableMath.h"

using vexlo::Vec2f;

void Camera::init(Level* l, Vec2f p, vexlo::Rect b) {
  level = l;
  viewSize = vexlo::Size();
  if (level && level->context) {
    if (auto scene = level->context->getGameScene()) viewSize = scene->getStageSize();
  }
  position = p;
  target = p;
  bounds = b;
  moving = false;
  followRate = 10.0f;
  speed = 0.0f;
  shakeEnergy = 0.0f;
  refreshCamera();
}

void Camera::update(float dt) {
  const float energy = shakeEnergy;
  if (energy > 0.0f) {
    const float t = shakeTime;
    position.y += 5.0f * energy * engine::pmath::cos(50.0f * t);
    position.x += static_cast<float>(2.5 * energy * engine::pmath::cos(100.0 * t));
    moving = true;
    shakeTime += dt;
    // Energy falls by 3 a second, so a push of 1.5 shakes for about half a second.
    shakeEnergy = energy - 3.0f * dt;
  } else {
    shakeEnergy = 0.0f;
  }
  // Measured after the shake, so the approach also pulls the shaken position back.
  const Vec2f d = target - position;
  if (d.x != 0.0f || d.y != 0.0f) moving = true;
  if (!moving) return;
  if (d.lengthSquared() > 1.0f) {
    const float distance = d.length();
    speed = distance * followRate;
    // At rate 10 and dt 0.016 a gap of 100 closes by 16; the cap stops a long frame from
    // overshooting.
    const float step = std::min(speed * dt, distance);
    position += d * (step / distance);
  } else {
    speed = 0.0f;
    moving = false;
    position = target;
  }
  refreshCamera();
}

void Camera::pushShakeEnergy(float e) {
  // The wave restarts only from rest; a push during a shake carries on without a jump.
  if (shakeEnergy <= 0.0f) shakeTime = 0.0f;
  shakeEnergy = std::max(shakeEnergy, e);
}

Vec2f Camera::limited(Vec2f p) const {
  // Keep the view inside the bounds; a view larger than them centres on them.
  if (bounds.size.width <= 0.0f || bounds.size.height <= 0.0f) return p;
  auto clampAxis = [](float v, float half, float lo, float hi) {
    // Also keeps std::clamp from getting a low limit above its high one. With bounds 0 to 1000 and
    // half 400, 100 becomes 400.
    if (hi - lo <= 2.0f * half) return (lo + hi) * 0.5f;
    return std::clamp(v, lo + half, hi - half);
  };
  return {clampAxis(p.x, viewSize.width * 0.5f, bounds.getMinX(), bounds.getMaxX()),
          clampAxis(p.y, viewSize.height * 0.5f, bounds.getMinY(), bounds.getMinY() + bounds.size.height)};
}

void Camera::refreshCamera() {
  if (!level) return;
  const Vec2f p = limited(position);
  const Vec2f corner(p.x - viewSize.width * 0.5f, p.y - viewSize.height * 0.5f);
  // A view 800 wide centred on 1000 has its corner at 600; layers at -600 put that point at 400,
  // mid-stage.
  const Vec2f at = -corner;
  for (vexlo::GameObject* layer : {level->floorLayer.get(), level->floorOverlayLayer.get(),
                                   level->objectsLayer.get(), level->overlayLayer.get()}) {
    if (layer) layer->setPosition(at);
  }
  if (level->collisionManager) level->collisionManager->setPosition(at);
}

vexlo::Rect Camera::getFieldOfView() const {
  return {position.x - viewSize.width * 0.5f, position.y - viewSize.height * 0.5f, viewSize.width,
          viewSize.height};
}
