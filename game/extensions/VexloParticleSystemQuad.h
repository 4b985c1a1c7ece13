#pragma once

#include <memory>

#include "engine/render/ParticleSystemQuad.h"

namespace vexlo {

// The engine's quad particle system with a barrier: after each step, a live
// particle behind the barrier line that still moves against its normal has
// its velocity mirrored about the line and scaled by the bounce factor. It is
// not moved back in front of the line, so a slow particle may sink a little
// before it turns.
class VexloParticleSystemQuad : public engine::ParticleSystemQuad {
 public:
  explicit VexloParticleSystemQuad(int totalParticles = 250);
  // 250 particles.
  static std::shared_ptr<VexloParticleSystemQuad> create();
  static std::shared_ptr<VexloParticleSystemQuad> createWithTotalParticles(int totalParticles);

  // Point in the system's space; the normal is normalised here.
  void setBarrier(engine::Vec2 point, engine::Vec2 normal, float bounce);
  void removeBarrier() { barrierEnabled = false; }
  bool isBarrierEnabled() const { return barrierEnabled; }
  engine::Vec2 getBarrierPoint() const { return barrierPoint; }
  engine::Vec2 getBarrierNormal() const { return barrierNormal; }
  float getBarrierBounce() const { return barrierBounce; }

 private:
  void applyBarrier();

  bool barrierEnabled = false;
  engine::Vec2 barrierPoint;
  engine::Vec2 barrierNormal{0.0f, 1.0f};
  float barrierBounce = 1.0f;
};

}  // namespace vexlo
