#pragma once
// The private state of the engine singleton.
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/RandomEngine.h"

namespace vexlo {

class GameScene;
class GameObject;

class GameEngineData {
 public:
  std::shared_ptr<GameScene> currentScene;
  std::shared_ptr<GameScene> nextScene;  // waiting for the deferred switch
  bool sceneChangePending = false;
  RandomEngine rnd{1u};
  std::string language;
  // Set once the application told the engine to run the first scene.
  bool firstSceneStarted = false;
  std::uint64_t frames = 0;  // frame updates so far, for the frame log
  // Why the game cannot start (a required asset missing or broken), or "".
  std::string startError;
  bool focused = true;
  bool worldHeld = false;
  // The scene frozen for the focus loss (when its context did not pause
  // itself) and the "Paused" label shown over it.
  std::weak_ptr<GameScene> focusFrozenScene;
  std::shared_ptr<GameObject> pausedLabel;
};

}  // namespace vexlo
