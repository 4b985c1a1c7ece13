/*
 * Wraps an engine quad particle system as a game object. The emitter's properties are forwarded to
 * that system and read back from it, with colours and vectors converted on the way, so no second
 * copy is kept here. The one setting held on the game side is the auto-remove flag. update reads
 * it after the normal object update and, when the system is both inactive and empty, announces the
 * end and detaches the object from its parent.
 */
#include "game/objects/GameParticleSystem.h"

#include <cstdio>

#include "engine/render/TextureCache.h"
#include "game/objects/GameParticleSystemData.h"

namespace vexlo {

namespace {

// Channels are copied as they are, without clamping, in both directions.
engine::Color4F toEngine(const Color4f& c) {
  return {c.r, c.g, c.b, c.a};
}
Color4f fromEngine(const engine::Color4F& c) {
  return {c.r, c.g, c.b, c.a};
}
Vec2f fromEngine(engine::Vec2 v) {
  return {v.x, v.y};
}

}  // namespace

GameParticleSystem::GameParticleSystem(GameParticleSystemData* privateData) : GameObject(privateData) {}

std::shared_ptr<GameParticleSystem> GameParticleSystem::create(int totalParticles) {
  auto system = VexloParticleSystemQuad::createWithTotalParticles(totalParticles);
  system->setAnchorPoint({0.0f, 0.0f});
  // Starts without gravity, so a downward pull appears only after setGravity.
  system->setGravity({0.0f, 0.0f});
  // Gravity mode is the engine system's only mode.
  system->setPositionType(engine::ParticleSystemQuad::PositionType::Relative);
  system->setName("GameParticleSystem");
  auto* data = new GameParticleSystemData(system);
  data->debugDraw = engine::DrawNode::create();
  data->debugDraw->setVisible(false);
  // An engine child only: it is not in the object's child list and does not affect the particle
  // count tested in update.
  system->addChild(data->debugDraw, 1000);
  std::shared_ptr<GameParticleSystem> object(new GameParticleSystem(data));
  // Without this getSelf would stay empty, and update needs it to hand the object to removeChild.
  adopt(object);
  return object;
}

GameParticleSystemData* GameParticleSystem::systemData() {
  // The cast holds because the constructor accepts only this data type.
  return static_cast<GameParticleSystemData*>(getData());
}

VexloParticleSystemQuad* GameParticleSystem::getSystem() {
  // The pointer is borrowed: the data owns the system, so do not delete it or keep it beyond the
  // data's life.
  return systemData()->system.get();
}

void GameParticleSystem::setTexture(const std::string& name) {
  char path[255];
  // A long name is cut, not overrun: 255 bytes less the terminator and the 9 characters of
  // "particle/" leave 245 for the name.
  std::snprintf(path, sizeof path, "particle/%s", name.c_str());
  engine::TextureCache& cache = engine::TextureCache::shared();
  // The cache is searched by the full path, prefix included, the same string that load is given.
  engine::TexturePtr texture = cache.find(path);
  if (!texture) {
    texture = cache.load(path);
    // Set only on a fresh load, so a texture found in the cache keeps whatever filter it already
    // has.
    if (texture) texture->setFilter(engine::TextureFilter::Nearest);
  }
  getSystem()->setTexture(texture);
}

void GameParticleSystem::setDuration(float seconds) {
  getSystem()->setDuration(seconds);
}
float GameParticleSystem::getDuration() {
  return getSystem()->duration();
}
void GameParticleSystem::setLife(float seconds) {
  getSystem()->setLife(seconds);
}
float GameParticleSystem::getLife() {
  return getSystem()->life();
}
// Methods ending in Var map to the engine's variance properties, which are separate from the base
// values: setLife does not touch what was set here.
void GameParticleSystem::setLifeVar(float seconds) {
  getSystem()->setLifeVariance(seconds);
}
float GameParticleSystem::getLifeVar() {
  return getSystem()->lifeVariance();
}
void GameParticleSystem::setAngle(float degrees) {
  getSystem()->setAngle(degrees);
}
float GameParticleSystem::getAngle() {
  return getSystem()->angle();
}
void GameParticleSystem::setAngleVar(float degrees) {
  getSystem()->setAngleVariance(degrees);
}
float GameParticleSystem::getAngleVar() {
  return getSystem()->angleVariance();
}
void GameParticleSystem::setSpeed(float speed) {
  getSystem()->setSpeed(speed);
}
float GameParticleSystem::getSpeed() {
  return getSystem()->speed();
}
void GameParticleSystem::setSpeedVar(float speed) {
  getSystem()->setSpeedVariance(speed);
}
float GameParticleSystem::getSpeedVar() {
  return getSystem()->speedVariance();
}
void GameParticleSystem::setTangentialAccel(float a) {
  getSystem()->setTangentialAccel(a);
}
float GameParticleSystem::getTangentialAccel() {
  return getSystem()->tangentialAccel();
}
void GameParticleSystem::setTangentialAccelVar(float a) {
  getSystem()->setTangentialAccelVariance(a);
}
float GameParticleSystem::getTangentialAccelVar() {
  return getSystem()->tangentialAccelVariance();
}
void GameParticleSystem::setRadialAccel(float a) {
  getSystem()->setRadialAccel(a);
}
float GameParticleSystem::getRadialAccel() {
  return getSystem()->radialAccel();
}
void GameParticleSystem::setRadialAccelVar(float a) {
  getSystem()->setRadialAccelVariance(a);
}
float GameParticleSystem::getRadialAccelVar() {
  return getSystem()->radialAccelVariance();
}
void GameParticleSystem::setRotationIsDir(bool on) {
  getSystem()->setRotationIsDir(on);
}
bool GameParticleSystem::getRotationIsDir() {
  return getSystem()->rotationIsDir();
}
void GameParticleSystem::setGravity(const Vec2f& g) {
  getSystem()->setGravity(vv(g));
}
Vec2f GameParticleSystem::getGravity() {
  return fromEngine(getSystem()->gravity());
}
void GameParticleSystem::setEmissionRate(float perSecond) {
  getSystem()->setEmissionRate(perSecond);
}
float GameParticleSystem::getEmissionRate() {
  return getSystem()->emissionRate();
}
// The point is passed on without any conversion between coordinate spaces; convert a world
// position before calling.
void GameParticleSystem::setSourcePosition(const Vec2f& p) {
  getSystem()->setSourcePosition(vv(p));
}
Vec2f GameParticleSystem::getSourcePosition() {
  return fromEngine(getSystem()->sourcePosition());
}
void GameParticleSystem::setSourcePositionVar(const Vec2f& v) {
  getSystem()->setSourcePositionVariance(vv(v));
}
Vec2f GameParticleSystem::getSourcePositionVar() {
  return fromEngine(getSystem()->sourcePositionVariance());
}
void GameParticleSystem::setStartSize(float s) {
  getSystem()->setStartSize(s);
}
float GameParticleSystem::getStartSize() {
  return getSystem()->startSize();
}
void GameParticleSystem::setStartSizeVar(float s) {
  getSystem()->setStartSizeVariance(s);
}
float GameParticleSystem::getStartSizeVar() {
  return getSystem()->startSizeVariance();
}
void GameParticleSystem::setEndSize(float s) {
  getSystem()->setEndSize(s);
}
float GameParticleSystem::getEndSize() {
  return getSystem()->endSize();
}
void GameParticleSystem::setEndSizeVar(float s) {
  getSystem()->setEndSizeVariance(s);
}
float GameParticleSystem::getEndSizeVar() {
  return getSystem()->endSizeVariance();
}
void GameParticleSystem::setStartSpin(float degrees) {
  getSystem()->setStartSpin(degrees);
}
float GameParticleSystem::getStartSpin() {
  return getSystem()->startSpin();
}
void GameParticleSystem::setStartSpinVar(float degrees) {
  getSystem()->setStartSpinVariance(degrees);
}
float GameParticleSystem::getStartSpinVar() {
  return getSystem()->startSpinVariance();
}
void GameParticleSystem::setEndSpin(float degrees) {
  getSystem()->setEndSpin(degrees);
}
float GameParticleSystem::getEndSpin() {
  return getSystem()->endSpin();
}
void GameParticleSystem::setEndSpinVar(float degrees) {
  getSystem()->setEndSpinVariance(degrees);
}
float GameParticleSystem::getEndSpinVar() {
  return getSystem()->endSpinVariance();
}
void GameParticleSystem::setStartColor(const Color4f& c) {
  getSystem()->setStartColor(toEngine(c));
}
Color4f GameParticleSystem::getStartColor() {
  return fromEngine(getSystem()->startColor());
}
void GameParticleSystem::setStartColorVar(const Color4f& c) {
  getSystem()->setStartColorVariance(toEngine(c));
}
Color4f GameParticleSystem::getStartColorVar() {
  return fromEngine(getSystem()->startColorVariance());
}
void GameParticleSystem::setEndColor(const Color4f& c) {
  getSystem()->setEndColor(toEngine(c));
}
Color4f GameParticleSystem::getEndColor() {
  return fromEngine(getSystem()->endColor());
}
void GameParticleSystem::setEndColorVar(const Color4f& c) {
  getSystem()->setEndColorVariance(toEngine(c));
}
Color4f GameParticleSystem::getEndColorVar() {
  return fromEngine(getSystem()->endColorVariance());
}
// Replaces the capacity first given to create, the limit that burstParticles runs into.
void GameParticleSystem::setTotalParticles(int total) {
  getSystem()->setTotalParticles(total);
}
int GameParticleSystem::getTotalParticles() {
  return getSystem()->totalParticles();
}
void GameParticleSystem::setBlendAdditive(bool on) {
  getSystem()->setBlendAdditive(on);
}
bool GameParticleSystem::isBlendAdditive() {
  return getSystem()->isBlendAdditive();
}

// Tells about the emitter, not its particles: it can be inactive while particles are still alive,
// which is why update checks the count as well.
bool GameParticleSystem::isActive() {
  return getSystem()->isActive();
}
int GameParticleSystem::getCurrentNumberOfParticles() {
  return getSystem()->particleCount();
}
// The auto-remove flag is left as it was, so a restarted system may still leave its parent when it
// ends.
void GameParticleSystem::reset() {
  getSystem()->reset();
}
// Does not detach the object. With auto-remove on, update does that once no particles remain.
void GameParticleSystem::stop() {
  getSystem()->stop();
}

void GameParticleSystem::burstParticles(int n) {
  // Zero or a negative n adds nothing. The loop does not stop at a full system: with capacity 100
  // and 95 alive, a burst of 10 adds 5 and drops 5. Compare getCurrentNumberOfParticles before and
  // after to learn how many fitted.
  for (int i = 0; i < n; ++i) getSystem()->addParticle();
}

void GameParticleSystem::setAutoRemoveOnFinish(bool on) {
  // Only stores the flag; the next update acts on it, so a system that has already finished leaves
  // then. While the object is frozen its parent skips that update and the removal waits.
  systemData()->autoRemoveOnFinish = on;
}
bool GameParticleSystem::isAutoRemoveOnFinish() {
  return systemData()->autoRemoveOnFinish;
}

void GameParticleSystem::setBarrier(const Vec2f& point, const Vec2f& normal, float bounce) {
  // The normal is not brought to unit length here.
  getSystem()->setBarrier(vv(point), vv(normal), bounce);
}

void GameParticleSystem::removeBarrier() {
  getSystem()->removeBarrier();
}

void GameParticleSystem::update(float dt) {
  // Runs first, so particles added by an onUpdate handler are counted in the check below and keep
  // the object in place.
  GameObject::update(dt);
  if (!systemData()->autoRemoveOnFinish) return;
  // Both tests are needed. An active emitter may have 0 particles for a moment, and a stopped one
  // with 3 left must let them die; only inactive with 0 goes on.
  if (getSystem()->particleCount() > 0 || getSystem()->isActive()) return;
  // Held as a shared pointer, so the parent outlives whatever the onFinished handler does.
  std::shared_ptr<GameObject> owner = getParent();
  // An object without a parent does not announce its end. This also keeps onFinished from firing
  // again after the removal, as removeChild clears the parent link.
  if (!owner) return;
  // Fired while still attached, so a handler can use getParent. The state is not tested again
  // afterwards: restarting the emitter in the handler does not prevent the removal.
  onFinished();
  // The parent keeps us alive until its own next update.
  owner->removeChild(getSelf());
}

}  // namespace vexlo
