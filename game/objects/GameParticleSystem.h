#pragma once

#include <memory>
#include <string>

#include "game/core/Event.h"
#include "game/objects/GameObject.h"
#include "game/objects/geometry/Color4f.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {

class GameParticleSystemData;
class VexloParticleSystemQuad;

// A particle emitter (gravity mode, particles moving with the emitter) that
// can bounce its particles off a straight barrier and can leave its parent
// by itself once it has burnt out.
class GameParticleSystem : public GameObject {
 public:
  static std::shared_ptr<GameParticleSystem> create(int totalParticles);

  // The picture "particle/<name>", from the texture cache when it is there,
  // else loaded once and switched to nearest-neighbour sampling.
  void setTexture(const std::string& name);

  // The engine particle system's properties, with its meaning.
  void setDuration(float seconds);  // -1: endless
  float getDuration();
  void setLife(float seconds);
  float getLife();
  void setLifeVar(float seconds);
  float getLifeVar();
  void setAngle(float degrees);
  float getAngle();
  void setAngleVar(float degrees);
  float getAngleVar();
  void setSpeed(float speed);
  float getSpeed();
  void setSpeedVar(float speed);
  float getSpeedVar();
  void setTangentialAccel(float a);
  float getTangentialAccel();
  void setTangentialAccelVar(float a);
  float getTangentialAccelVar();
  void setRadialAccel(float a);
  float getRadialAccel();
  void setRadialAccelVar(float a);
  float getRadialAccelVar();
  void setRotationIsDir(bool on);
  bool getRotationIsDir();
  void setGravity(const Vec2f& g);
  Vec2f getGravity();
  void setEmissionRate(float perSecond);
  float getEmissionRate();
  void setSourcePosition(const Vec2f& p);
  Vec2f getSourcePosition();
  void setSourcePositionVar(const Vec2f& v);
  Vec2f getSourcePositionVar();
  void setStartSize(float s);
  float getStartSize();
  void setStartSizeVar(float s);
  float getStartSizeVar();
  void setEndSize(float s);
  float getEndSize();
  void setEndSizeVar(float s);
  float getEndSizeVar();
  void setStartSpin(float degrees);
  float getStartSpin();
  void setStartSpinVar(float degrees);
  float getStartSpinVar();
  void setEndSpin(float degrees);
  float getEndSpin();
  void setEndSpinVar(float degrees);
  float getEndSpinVar();
  void setStartColor(const Color4f& c);
  Color4f getStartColor();
  void setStartColorVar(const Color4f& c);
  Color4f getStartColorVar();
  void setEndColor(const Color4f& c);
  Color4f getEndColor();
  void setEndColorVar(const Color4f& c);
  Color4f getEndColorVar();
  void setTotalParticles(int total);
  int getTotalParticles();
  void setBlendAdditive(bool on);
  bool isBlendAdditive();

  bool isActive();
  int getCurrentNumberOfParticles();
  void reset();
  void stop();
  // n particles at once; each one beyond the capacity is dropped silently.
  void burstParticles(int n);

  void setAutoRemoveOnFinish(bool on);
  bool isAutoRemoveOnFinish();

  void setBarrier(const Vec2f& point, const Vec2f& normal, float bounce);
  void removeBarrier();

  // The object update, then: with auto-remove, once the emitter has stopped
  // and its last particle has died, fires onFinished and leaves its parent.
  void update(float dt) override;

  VexloParticleSystemQuad* getSystem();

  Event<void()> onFinished;

 protected:
  explicit GameParticleSystem(GameParticleSystemData* data);

 private:
  GameParticleSystemData* systemData();
};

}  // namespace vexlo
