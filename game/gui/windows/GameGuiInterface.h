#pragma once
// The base of every window the message manager queues: a game object that
// builds its widgets in init(), when it reaches the front of the queue.
#include <memory>
#include <string>

#include "game/objects/GameObject.h"

namespace vexlo::plugin_Morvalen {

class GameGuiInterface : public GameObject {
 public:
  ~GameGuiInterface() override = default;
  virtual void init() = 0;

  std::string boxPicture = "GUI/guiBox.png";
  std::string highlightPicture = "GUI/guiBoxHighlight.png";

 protected:
  using GameObject::GameObject;
  // A plain engine node named `name`, anchored at (0, 0).
  static GameObjectData* makeWindowData(const std::string& name);
};

}  // namespace vexlo::plugin_Morvalen
