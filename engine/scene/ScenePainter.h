#pragma once
// What the director hands over once a frame to whoever draws. The director
// never draws itself; without a painter nothing is drawn.
#include "engine/scene/Math.h"

namespace engine {

class Node;

struct FrameToPaint {
  Node* scene = nullptr;     // the running scene (the incoming one during a transition)
  Node* outgoing = nullptr;  // the scene being left, only during a transition
  float transition = 0.0f;   // 0..1: the new scene is revealed from the left up to this fraction of the width
  Size designSize;
};

class ScenePainter {
 public:
  virtual ~ScenePainter() = default;
  virtual void paintFrame(const FrameToPaint& frame) = 0;
};

}  // namespace engine
