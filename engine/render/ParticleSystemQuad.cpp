/*
 * Simulates and draws a pool of short-lived particles. step() emits new ones through
 * addParticle(), ages and moves the living, removes the expired, then calls the post-step hook.
 * Starting values and per-second rates are fixed at birth, so changing an emitter setting affects
 * later particles, except gravity, which is read at each step, and the position type, texture and
 * blend mode, which draw() reads for the whole system. draw() turns the pool into one batch of
 * quads.
 */
#include "engine/render/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

ParticleSystemQuad::ParticleSystemQuad(int totalParticles) : total_(std::max(totalParticles, 0)) {
  // Successive systems get different seeds, while the same order of creation repeats the same
  // sequences.
  static std::uint32_t nextSeed = 1;
  rng_.seed(nextSeed++);
  particles_.reserve(static_cast<std::size_t>(total_));
}

std::shared_ptr<ParticleSystemQuad> ParticleSystemQuad::create(int totalParticles) {
  auto system = std::make_shared<ParticleSystemQuad>(totalParticles);
  system->startUpdates();
  return system;
}

void ParticleSystemQuad::onStageEnter() {
  Node::onStageEnter();
  startUpdates();
}

void ParticleSystemQuad::setTotalParticles(int total) {
  total_ = std::max(total, 0);
  // Cuts from the end of the vector, which need not hold the newest particles, as step() reorders
  // them.
  if (particleCount() > total_) particles_.resize(static_cast<std::size_t>(total_));
  particles_.reserve(static_cast<std::size_t>(total_));
}

float ParticleSystemQuad::random11() {
  return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng_);
}

bool ParticleSystemQuad::addParticle() {
  if (particleCount() >= total_) return false;
  Particle p;
  p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random11());
  p.position = {source_.x + sourceVar_.x * random11(), source_.y + sourceVar_.y * random11()};
  // The emitter's place is kept apart from the particle's own offset, so later movement of the
  // node leaves a Free particle behind.
  if (positionType_ == PositionType::Free) p.origin = worldTransform().apply({0, 0});

  // Braces evaluate left to right, so the random draws have a fixed order. Adding or moving a draw
  // changes what a given seed produces.
  auto vary = [this](Color4F c, Color4F v) {
    return Color4F{clamp01(c.r + v.r * random11()), clamp01(c.g + v.g * random11()),
                   clamp01(c.b + v.b * random11()), clamp01(c.a + v.a * random11())};
  };
  const Color4F start = vary(startColor_, startColorVar_);
  const Color4F end = vary(endColor_, endColorVar_);
  p.color = start;
  // Keeps the rates below finite for a zero lifetime; such a particle is removed in its first
  // step. Otherwise, going from 1 to 0 over 2 seconds gives -0.5 per second.
  const float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
  p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                  (end.a - start.a) / life};

  const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * random11());
  p.size = startSize;
  if (endSize_ == kEndSizeEqualsStart) {
    p.deltaSize = 0.0f;
  } else {
    const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * random11());
    p.deltaSize = (endSize - startSize) / life;
  }
  const float spinStart = startSpin_ + startSpinVar_ * random11();
  const float spinEnd = endSpin_ + endSpinVar_ * random11();
  p.rotation = spinStart;
  p.deltaRotation = (spinEnd - spinStart) / life;

  const float a = (angle_ + angleVar_ * random11()) * kDegToRad;
  const float v = speed_ + speedVar_ * random11();
  p.direction = {std::cos(a) * v, std::sin(a) * v};
  p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
  p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
  // Replaces the starting spin with the heading, negated because rotation is clockwise: a
  // direction of (0, 1) gives -90. It is set once at birth, and deltaRotation still applies.
  if (rotationIsDir_) p.rotation = -std::atan2(p.direction.y, p.direction.x) / kDegToRad;
  particles_.push_back(p);
  return true;
}

void ParticleSystemQuad::stop() {
  active_ = false;
  elapsed_ = duration_;
  emitCounter_ = 0.0f;
}

void ParticleSystemQuad::reset() {
  active_ = true;
  elapsed_ = 0.0f;
  emitCounter_ = 0.0f;
  particles_.clear();
}

void ParticleSystemQuad::step(float dt) {
  if (active_ && emissionRate_ > 0.0f) {
    // At 10 per second the interval is 0.1, so a step of 0.25 emits two particles and carries 0.05
    // over to the next.
    const float interval = 1.0f / emissionRate_;
    if (particleCount() < total_) emitCounter_ += dt;
    while (particleCount() < total_ && emitCounter_ > interval) {
      addParticle();
      emitCounter_ -= interval;
    }
    // Full: the backlog does not burst out once room frees up.
    if (particleCount() >= total_) emitCounter_ = std::min(emitCounter_, interval);
  }
  if (active_) {
    elapsed_ += dt;
    // Checked after emission, so the step that passes the duration still emits.
    if (duration_ != kEndless && duration_ < elapsed_) stop();
  }

  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0.0f) {
      // The last particle fills the gap and i stays put, so the moved one is still processed in
      // this step. Order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Measured from the particle's origin, not from the source position, so radial acceleration
    // points away from the node's centre.
    Vec2 radial = p.position.normalized();
    const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
    radial *= p.radialAccel;
    // Velocity changes before position: from rest, gravity -100 over 0.1 seconds gives -10 and a
    // move of -1 in the same step.
    p.direction += (radial + tangential + gravity_) * dt;
    p.position += p.direction * dt;
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
  if (postStep_) postStep_(*this, dt);
}

void ParticleSystemQuad::draw(Renderer& renderer, const Affine& world, float opacity) {
  if (particles_.empty()) return;
  // One pair of buffers for every system (drawTriangles uses them at once):
  // a short-lived system, a spray of blood, needs no buffers of its own.
  thread_local std::vector<Vertex> vertices;
  thread_local std::vector<int> indices;
  vertices.clear();
  indices.clear();
  const bool free = positionType_ == PositionType::Free;
  // Free particles carry design-space origins; they are drawn with the
  // transform's linear part only around them.
  const Affine place = free ? Affine::identity() : world;
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
  for (const Particle& p : particles_) {
    const Vec2 centre = free ? p.origin + p.position : p.position;
    const float half = p.size * 0.5f;
    const Color4B c{byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a * opacity)};
    // With y up, a rotation of 90 takes a corner at (h, 0) to (0, -h), which is clockwise.
    const float r = -p.rotation * kDegToRad;  // clockwise
    const float cr = std::cos(r), sr = std::sin(r);
    auto corner = [&](float x, float y) {
      return Vec2{centre.x + x * cr - y * sr, centre.y + x * sr + y * cr};
    };
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({corner(-half, -half), c, {0, 1}});
    vertices.push_back({corner(half, -half), c, {1, 1}});
    vertices.push_back({corner(-half, half), c, {0, 0}});
    vertices.push_back({corner(half, half), c, {1, 0}});
    // Two triangles share the diagonal from base + 1 to base + 2, so four vertices serve six
    // indices.
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  }
  renderer.drawTriangles(texture_.get(), vertices, indices, place,
                         additive_ ? BlendMode::Additive : BlendMode::Normal);
}

}  // namespace engine
