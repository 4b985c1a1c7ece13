#pragma once
// A quad particle system in gravity mode: each particle a textured square
// (or a flat one without a texture) born at the source position, moving
// with its own speed and direction under gravity, radial and tangential
// acceleration, changing size, spin and colour over its life. Every value
// has a variance: the particle gets value + variance * r, r in [-1, 1].
//
// Positions: Relative (and Grouped) particles live in the system's node
// space and move with it; Free particles stay where the system was when
// they were born.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

struct Particle {
  Vec2 position;   // relative to origin
  Vec2 origin;     // the system's place at birth (Free), else (0, 0)
  Vec2 direction;  // velocity, units per second
  Color4F color;
  Color4F deltaColor;  // per second
  float size = 0.0f;
  float deltaSize = 0.0f;
  float rotation = 0.0f;  // degrees, clockwise
  float deltaRotation = 0.0f;
  float radialAccel = 0.0f;
  float tangentialAccel = 0.0f;
  float timeToLive = 0.0f;
};

class ParticleSystemQuad : public Node {
 public:
  enum class PositionType { Free, Relative, Grouped };
  // Keeps the start size over the particle's life.
  static constexpr float kEndSizeEqualsStart = -1.0f;
  static constexpr float kEndless = -1.0f;

  explicit ParticleSystemQuad(int totalParticles = 250);
  static std::shared_ptr<ParticleSystemQuad> create(int totalParticles = 250);

  // --- Emitter ----------------------------------------------------------------
  float duration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }
  float emissionRate() const { return emissionRate_; }
  void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
  int totalParticles() const { return total_; }
  void setTotalParticles(int total);
  PositionType positionType() const { return positionType_; }
  void setPositionType(PositionType type) { positionType_ = type; }
  Vec2 sourcePosition() const { return source_; }
  void setSourcePosition(Vec2 p) { source_ = p; }
  Vec2 sourcePositionVariance() const { return sourceVar_; }
  void setSourcePositionVariance(Vec2 v) { sourceVar_ = v; }

  // --- Particle life and motion --------------------------------------------------
  float life() const { return life_; }
  void setLife(float s) { life_ = s; }
  float lifeVariance() const { return lifeVar_; }
  void setLifeVariance(float s) { lifeVar_ = s; }
  float angle() const { return angle_; }
  void setAngle(float degrees) { angle_ = degrees; }
  float angleVariance() const { return angleVar_; }
  void setAngleVariance(float degrees) { angleVar_ = degrees; }
  float speed() const { return speed_; }
  void setSpeed(float v) { speed_ = v; }
  float speedVariance() const { return speedVar_; }
  void setSpeedVariance(float v) { speedVar_ = v; }
  Vec2 gravity() const { return gravity_; }
  void setGravity(Vec2 g) { gravity_ = g; }
  float tangentialAccel() const { return tangentialAccel_; }
  void setTangentialAccel(float a) { tangentialAccel_ = a; }
  float tangentialAccelVariance() const { return tangentialAccelVar_; }
  void setTangentialAccelVariance(float a) { tangentialAccelVar_ = a; }
  float radialAccel() const { return radialAccel_; }
  void setRadialAccel(float a) { radialAccel_ = a; }
  float radialAccelVariance() const { return radialAccelVar_; }
  void setRadialAccelVariance(float a) { radialAccelVar_ = a; }
  bool rotationIsDir() const { return rotationIsDir_; }
  void setRotationIsDir(bool on) { rotationIsDir_ = on; }

  // --- Looks ------------------------------------------------------------------------
  float startSize() const { return startSize_; }
  void setStartSize(float s) { startSize_ = s; }
  float startSizeVariance() const { return startSizeVar_; }
  void setStartSizeVariance(float s) { startSizeVar_ = s; }
  float endSize() const { return endSize_; }
  void setEndSize(float s) { endSize_ = s; }
  float endSizeVariance() const { return endSizeVar_; }
  void setEndSizeVariance(float s) { endSizeVar_ = s; }
  float startSpin() const { return startSpin_; }
  void setStartSpin(float d) { startSpin_ = d; }
  float startSpinVariance() const { return startSpinVar_; }
  void setStartSpinVariance(float d) { startSpinVar_ = d; }
  float endSpin() const { return endSpin_; }
  void setEndSpin(float d) { endSpin_ = d; }
  float endSpinVariance() const { return endSpinVar_; }
  void setEndSpinVariance(float d) { endSpinVar_ = d; }
  Color4F startColor() const { return startColor_; }
  void setStartColor(Color4F c) { startColor_ = c; }
  Color4F startColorVariance() const { return startColorVar_; }
  void setStartColorVariance(Color4F c) { startColorVar_ = c; }
  Color4F endColor() const { return endColor_; }
  void setEndColor(Color4F c) { endColor_ = c; }
  Color4F endColorVariance() const { return endColorVar_; }
  void setEndColorVariance(Color4F c) { endColorVar_ = c; }
  bool isBlendAdditive() const { return additive_; }
  void setBlendAdditive(bool on) { additive_ = on; }
  const TexturePtr& texture() const { return texture_; }
  void setTexture(TexturePtr texture) { texture_ = std::move(texture); }

  // --- Running ----------------------------------------------------------------------
  // Adds one particle now; false (and nothing happens) when full.
  bool addParticle();
  // Stops emitting; living particles finish their lives.
  void stop();
  // Emits again from the start and drops every living particle.
  void reset();
  // Emitting (until the duration runs out or stop()).
  bool isActive() const { return active_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  std::span<Particle> particles() { return particles_; }
  std::span<const Particle> particles() const { return particles_; }
  // Runs after every step with the step's time: extensions adjust particles.
  void setPostStep(std::function<void(ParticleSystemQuad&, float)> hook) { postStep_ = std::move(hook); }
  // One step of emission and motion (the scheduler calls it through update).
  void step(float dt);
  // The seed of this system's randomness (decorative; tests fix it).
  void seed(std::uint32_t value) { rng_.seed(value); }

  void update(float dt) override { step(dt); }
  // Steps every frame while on stage, however it was made.
  void onStageEnter() override;
  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  float random11();

  int total_;
  float duration_ = kEndless;
  float emissionRate_ = 0.0f;
  PositionType positionType_ = PositionType::Free;
  Vec2 source_, sourceVar_;
  float life_ = 1.0f, lifeVar_ = 0.0f;
  float angle_ = 90.0f, angleVar_ = 0.0f;
  float speed_ = 0.0f, speedVar_ = 0.0f;
  Vec2 gravity_;
  float tangentialAccel_ = 0.0f, tangentialAccelVar_ = 0.0f;
  float radialAccel_ = 0.0f, radialAccelVar_ = 0.0f;
  bool rotationIsDir_ = false;
  float startSize_ = 4.0f, startSizeVar_ = 0.0f;
  float endSize_ = kEndSizeEqualsStart, endSizeVar_ = 0.0f;
  float startSpin_ = 0.0f, startSpinVar_ = 0.0f, endSpin_ = 0.0f, endSpinVar_ = 0.0f;
  Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0};
  Color4F endColor_{1, 1, 1, 1}, endColorVar_{0, 0, 0, 0};
  bool additive_ = false;
  TexturePtr texture_;

  bool active_ = true;
  float elapsed_ = 0.0f;
  float emitCounter_ = 0.0f;
  std::vector<Particle> particles_;
  std::function<void(ParticleSystemQuad&, float)> postStep_;
  std::minstd_rand rng_;
};

}  // namespace engine
