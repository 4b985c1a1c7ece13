#pragma once
// The engine node of a scene's root object. Every frame the scheduler calls
// its update, which clamps the frame time and runs the engine singleton's
// frame; its listeners re-fire keys and touches as the singleton's events.
#include <memory>

#include "engine/scene/Node.h"

class RootNode : public engine::Node {
 public:
  // Longest frame the game ever sees: late frames slow the game down
  // instead of letting it step further.
  static constexpr float kMaxFrameTime = 0.025f;

  // A new root node, initialised: per-frame update scheduled, keyboard and
  // one-by-one touch listeners installed.
  static std::shared_ptr<RootNode> create();

  void update(float dt) override;

 private:
  void init();
};
