/*
 * Adds a reflecting line to the particle system through a post-step callback, set by the
 * constructor and idle until setBarrier() is called. The factories also start the updates; the
 * constructor alone does not.
 */
#include "game/extensions/VexloParticleSystemQuad.h"

#include <cmath>

namespace vexlo {

VexloParticleSystemQuad::VexloParticleSystemQuad(int totalParticles)
    : engine::ParticleSystemQuad(totalParticles) {
  setPostStep([this](engine::ParticleSystemQuad&, float) { applyBarrier(); });
}

std::shared_ptr<VexloParticleSystemQuad> VexloParticleSystemQuad::create() {
  return createWithTotalParticles(250);
}

std::shared_ptr<VexloParticleSystemQuad> VexloParticleSystemQuad::createWithTotalParticles(
    int totalParticles) {
  auto system = std::make_shared<VexloParticleSystemQuad>(totalParticles);
  system->startUpdates();
  return system;
}

void VexloParticleSystemQuad::setBarrier(engine::Vec2 point, engine::Vec2 normal, float bounce) {
  const float n = normal.x * normal.x + normal.y * normal.y;
  // n is the squared length, so a unit normal skips the root. A normal of (3, 4) gives n = 25,
  // length 5 and (0.6, 0.8).
  if (n != 1.0f) {
    const float len = std::sqrt(n);
    // A zero normal stays zero: no particle is ever behind such a line.
    if (len >= 2.0e-37f) {
      const float inverse = 1.0f / len;
      normal = {normal.x * inverse, normal.y * inverse};
    }
  }
  barrierPoint = point;
  barrierNormal = normal;
  barrierBounce = bounce;
  barrierEnabled = true;
}

void VexloParticleSystemQuad::applyBarrier() {
  if (!barrierEnabled) return;
  const engine::Vec2 n = barrierNormal;
  for (engine::Particle& p : particles()) {
    if (p.timeToLive <= 0.0f) continue;
    const float side = (p.position.x - barrierPoint.x) * n.x + (p.position.y - barrierPoint.y) * n.y;
    const float towards = n.x * p.direction.x + n.y * p.direction.y;
    // Both tests are needed: a particle still behind the line but already moving out must not be
    // turned back.
    if (side < 0.0f && towards < 0.0f) {
      // With normal (0, 1), bounce 0.5 and direction (10, -4), towards is -4 and the result is (5,
      // 2).
      p.direction = {(p.direction.x - n.x * 2.0f * towards) * barrierBounce,
                     (p.direction.y - n.y * 2.0f * towards) * barrierBounce};
    }
  }
}

}  // namespace vexlo
