/*
 * Makes the engine node and the data object a window is constructed on; the raw pointer passes to
 * the caller.
 */
#include "game/gui/windows/GameGuiInterface.h"

#include "game/objects/GameObjectData.h"

namespace vexlo::plugin_Morvalen {

GameObjectData* GameGuiInterface::makeWindowData(const std::string& name) {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName(name);
  return new GameObjectData(node);
}

}  // namespace vexlo::plugin_Morvalen
