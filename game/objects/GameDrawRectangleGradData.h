/*
 * Holds a gradient's engine layer and its two colours from before grading.
 */
#pragma once

#include <memory>

#include "engine/render/GradientLayer.h"
#include "game/objects/GameObjectData.h"

namespace vexlo {

class GameDrawRectangleGradData : public GameObjectData {
 public:
  explicit GameDrawRectangleGradData(std::shared_ptr<engine::GradientLayer> layerNode)
      : GameObjectData(layerNode), layer(std::move(layerNode)) {}

  std::shared_ptr<engine::GradientLayer> layer;  // the same node as `node`
  // Tinting reads these and never writes them, so they stay ungraded.
  engine::Color3B baseStart{0, 0, 0};
  engine::Color3B baseEnd{0, 0, 0};
};

}  // namespace vexlo
