#pragma once
// The private state of the engine singleton.
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/RandomEngine.h"

namespace vexlo {

class GameScene;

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
};

}  // namespace vexlo
