#pragma once
// One screen: an engine scene with a background gradient, a root object that
// drives the frames, the objects added to it and one context.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/Event.h"
#include "game/objects/geometry/Size.h"

namespace engine {
class Node;
class Scene;
}

namespace vexlo {

class GameContext;
class GameObject;
class GameSceneData;

class GameScene : public std::enable_shared_from_this<GameScene> {
 public:
  static std::shared_ptr<GameScene> create();
  ~GameScene();
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  // Runs the context's init, if a context is set.
  void init();
  // Regrades the gradient when the grading changed, fires onUpdate, updates
  // the context (unless the scene is frozen), then the whole object tree.
  void update(float dt);

  std::shared_ptr<GameObject> getRoot() { return root; }
  std::shared_ptr<GameContext> getGameContext() { return gameContext; }
  // Does not call the context's init.
  void setGameContext(std::shared_ptr<GameContext> context);
  // The engine's visible size.
  Size getStageSize();
  // Top colour first, then the bottom colour; graded by the colour manager.
  void setBackgroundGradient(std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t r2,
                             std::uint8_t g2, std::uint8_t b2);
  // Kept alive by the scene and added under the root.
  void addChild(std::shared_ptr<GameObject> object, int order = 0);
  void removeChild(std::shared_ptr<GameObject> object);

  const std::shared_ptr<engine::Scene>& getEngineScene() const;

  // Freezes everything the scene shows now (GameObject::setFrozen): it
  // stands still and hears no input until thaw. What is added afterwards
  // (a pause window) runs as usual. A second freeze adds what came since.
  void freeze();
  void thaw();
  bool isFrozen() const { return frozen; }

  Event<void(float)> onUpdate;

 private:
  GameScene();
  void applyGradientColors();

  std::shared_ptr<GameContext> gameContext;
  GameSceneData* data;
  std::vector<std::shared_ptr<GameObject>> children;
  std::shared_ptr<GameObject> root;
  bool frozen = false;
  std::vector<std::weak_ptr<GameObject>> frozenObjects;
  std::vector<std::weak_ptr<engine::Node>> frozenNodes;
};

}  // namespace vexlo
