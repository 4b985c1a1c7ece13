/*
 * Data of a particle object, holding its engine system under the concrete type so that callers
 * need no cast from the base node.
 */
#pragma once

#include <memory>

#include "game/extensions/VexloParticleSystemQuad.h"
#include "game/objects/GameObjectData.h"

namespace vexlo {

class GameParticleSystemData : public GameObjectData {
 public:
  // The base is initialised first and copies systemNode, so the move into system afterwards is
  // harmless.
  explicit GameParticleSystemData(std::shared_ptr<VexloParticleSystemQuad> systemNode)
      : GameObjectData(systemNode), system(std::move(systemNode)) {}

  std::shared_ptr<VexloParticleSystemQuad> system;  // the same node as `node`
  bool autoRemoveOnFinish = false;
};

}  // namespace vexlo
