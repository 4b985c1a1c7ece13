#pragma once

#include <cstdint>
#include <memory>

#include "game/extensions/LabelVexlo.h"
#include "game/objects/GameObjectData.h"

namespace vexlo {

class GameTextLabelData : public GameObjectData {
 public:
  explicit GameTextLabelData(std::shared_ptr<LabelVexlo> labelNode)
      : GameObjectData(labelNode), label(std::move(labelNode)) {}

  std::shared_ptr<LabelVexlo> label;  // the same node as `node`
  // The colour as last set, before grading.
  std::uint8_t baseR = 0;
  std::uint8_t baseG = 0;
  std::uint8_t baseB = 0;
};

}  // namespace vexlo
