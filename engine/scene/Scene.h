#pragma once
// The root of a screen's node tree; it covers the design area.
#include <memory>

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
 public:
  Scene();
  static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }
};

}  // namespace engine
