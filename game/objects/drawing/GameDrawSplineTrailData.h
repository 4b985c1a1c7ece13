#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "engine/scene/Math.h"
#include "game/extensions/DrawNodeEx.h"
#include "game/objects/GameObjectData.h"
#include "game/objects/geometry/Color4f.h"

namespace vexlo::plugin_Morvalen {

class GameDrawSplineTrailData : public GameObjectData {
 public:
  explicit GameDrawSplineTrailData(std::shared_ptr<DrawNodeEx> drawNode)
      : GameObjectData(drawNode), draw(std::move(drawNode)) {}
  std::shared_ptr<DrawNodeEx> draw;  // the same node as `node`
  std::deque<engine::Vec2> points;   // oldest first
  std::vector<engine::Vec2> left, right;  // the ribbon's edges, kept from one drawing to the next
  float headThickness = 0.0f;
  float tailThickness = 0.0f;
  Color4f color;
};

}  // namespace vexlo::plugin_Morvalen
