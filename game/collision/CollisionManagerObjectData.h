#pragma once
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/collision/CollisionInfo.h"
#include "game/objects/GameObjectData.h"

namespace vexlo {

class CollisionShape;

class CollisionManagerObjectData : public GameObjectData {
 public:
  using GameObjectData::GameObjectData;

  std::vector<CollisionShape*> shapes;  // registration order; not owned
  // Pairs found touching by checkCollisions, (first, second) ordered.
  std::map<std::pair<CollisionShape*, CollisionShape*>, std::unique_ptr<CollisionInfo>> contacts;
  // Counts removals, so a pass that fires events notices shapes leaving.
  unsigned long removals = 0;
};

}  // namespace vexlo
