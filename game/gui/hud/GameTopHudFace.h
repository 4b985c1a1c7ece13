#pragma once
// The girl's face in the top-left corner: it reacts to what she does, and a
// ring over it fills while the sword recharges.
#include <memory>

#include "game/objects/GameObject.h"
#include "game/objects/geometry/Vec2f.h"

namespace engine {
class Sprite;
class ProgressTimer;
}  // namespace engine

namespace vexlo::plugin_Morvalen {

class GameTopHudFace : public GameObject {
 public:
  static std::shared_ptr<GameTopHudFace> create();
  ~GameTopHudFace() override;

  void init();
  // Runs the shake of a hit, then the object's own update.
  void update(float dt) override;

  void setIdle();
  void setAlert();
  void setAttack();
  void setHit();
  void setCooldown();
  void setDeath();
  // percent 0..100: 0 hides the ring; reaching 100 while recharging hides it
  // and turns the face back to idle, once.
  void setCooldownAmmount(float percent);

  engine::Sprite* getFaceSprite() const { return face.get(); }
  engine::ProgressTimer* getProgress() const { return progress.get(); }
  bool isRecharging() const { return recharging; }
  bool isShaking() const { return shakeLeft > 0.0f; }

 private:
  using GameObject::GameObject;
  void showFace(const char* name);

  std::shared_ptr<engine::Sprite> face;
  std::shared_ptr<engine::ProgressTimer> progress;
  bool recharging = false;
  // The shake of a hit moves the face around where it rests.
  float shakeLeft = 0.0f;
  Vec2f shakeHome;
  unsigned shakeStep = 0;
};

}  // namespace vexlo::plugin_Morvalen
