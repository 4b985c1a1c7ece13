#pragma once
// A test scene of the spine that no run reaches: a background gradient, a
// small object tree turning, touches marked where they land, and a scene
// change every 1.5 s (or on the back key) through the 0.5 s sweep.
#include <memory>
#include <vector>

#include "game/core/GameContext.h"

namespace vexlo {
class GameObject;
}

class SpineTestContext : public vexlo::GameContext {
 public:
  explicit SpineTestContext(int firstGeneration = 0) : generation(firstGeneration) {}

  void init() override;
  void update(float dt) override;

  static constexpr float kSecondsPerScene = 1.5f;

 private:
  void nextScene();

  int generation;
  float elapsed = 0.0f;
  bool leaving = false;
  std::shared_ptr<vexlo::GameObject> spinner;
  std::shared_ptr<vexlo::GameObject> orbiter;
  std::vector<std::shared_ptr<void>> tokens;
};
