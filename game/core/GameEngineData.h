#pragma once
// The private state of the engine singleton.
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
};

}  // namespace vexlo
