#pragma once
// The private state of a game object. Every kind of object has its own data
// class derived from this one (GameSpriteData, GameTextLabelData, ...).
#include <memory>
#include <vector>

#include "engine/render/DrawNode.h"
#include "engine/scene/Node.h"

namespace vexlo {

class GameObject;
class CollisionShape;

class GameObjectData {
 public:
  GameObjectData() = default;
  explicit GameObjectData(std::shared_ptr<engine::Node> engineNode) : node(std::move(engineNode)) {}
  virtual ~GameObjectData() = default;
  GameObjectData(const GameObjectData&) = delete;
  GameObjectData& operator=(const GameObjectData&) = delete;

  std::shared_ptr<engine::Node> node;  // the engine node this object wraps (retained)
  // Hidden until a debug drawing is made; only plain objects have one.
  std::shared_ptr<engine::DrawNode> debugDraw;
  // Children removed since the last update, kept alive until the next one.
  std::vector<std::shared_ptr<GameObject>> pendingRelease;
  CollisionShape* collisionShape = nullptr;  // owned
};

}  // namespace vexlo
