#pragma once
// A screen's logic: one per scene, built in init, run by update.
#include <memory>

namespace vexlo {

class GameScene;

class GameContext {
 public:
  virtual void init() = 0;
  virtual void update(float dt) = 0;
  virtual ~GameContext() = default;
  // The program is quitting while this context runs (window closed, a quit
  // signal): keep what the player would lose. True when it flushed the store
  // itself; otherwise the engine flushes it.
  virtual bool saveOnQuit() { return false; }
  // The window lost the focus: true when the context paused itself (a run
  // opens its pause window); otherwise the engine freezes the scene and
  // shows "Paused" until the focus comes back.
  virtual bool pauseOnFocusLoss() { return false; }

  // The scene this context belongs to; empty once it was replaced.
  std::shared_ptr<GameScene> getGameScene() const { return gameScene.lock(); }

 protected:
  std::weak_ptr<GameScene> gameScene;

 private:
  friend class GameScene;
};

}  // namespace vexlo
