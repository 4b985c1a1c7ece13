#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Math.h"
#include "game/extensions/DrawNodeEx.h"
#include "game/objects/GameObjectData.h"
#include "game/objects/geometry/Color4f.h"

namespace vexlo::plugin_Morvalen {

class GameDrawSplineData : public GameObjectData {
 public:
  explicit GameDrawSplineData(std::shared_ptr<DrawNodeEx> frontNode)
      : GameObjectData(frontNode), front(std::move(frontNode)) {}
  std::shared_ptr<DrawNodeEx> front;    // the same node as `node`; line width 2
  std::shared_ptr<DrawNodeEx> outline;  // child at order -1; line width 4
  std::vector<engine::Vec2> points;
  Color4f color;
};

}  // namespace vexlo::plugin_Morvalen
