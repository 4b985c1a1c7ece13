/*
 * Holds a rectangle's engine layer and the colour it had before grading.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/ColorLayer.h"
#include "game/objects/GameObjectData.h"

namespace vexlo {

class GameDrawRectangleData : public GameObjectData {
 public:
  // The base class is initialised first and copies the pointer, so the member can then move it.
  explicit GameDrawRectangleData(std::shared_ptr<engine::ColorLayer> layerNode)
      : GameObjectData(layerNode), layer(std::move(layerNode)) {}

  std::shared_ptr<engine::ColorLayer> layer;  // the same node as `node`
  std::uint8_t baseR = 0;
  std::uint8_t baseG = 0;
  std::uint8_t baseB = 0;
};

}  // namespace vexlo
