#pragma once
// The square 40 x 40 button of a carried item, with its icon on top.
#include <memory>
#include <string>

#include "game/core/Event.h"
#include "game/objects/GameObject.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace vexlo::plugin_Morvalen {

class GameItemButton : public GameObject {
 public:
  static std::shared_ptr<GameItemButton> create();
  ~GameItemButton() override;

  void init();
  // Replaces the icon (and replays its fade); an empty name leaves none.
  void setIcon(std::string name);

  engine::Button* getButton() { return button.get(); }
  engine::Sprite* getIconSprite() { return icon.get(); }

  std::string boxPicture = "GUI/guiBox.png";
  std::string highlightPicture = "GUI/guiBoxHighlight.png";
  Event<void()> onPressed;

 private:
  using GameObject::GameObject;

  std::shared_ptr<engine::Button> button;
  std::shared_ptr<engine::Sprite> icon;
};

}  // namespace vexlo::plugin_Morvalen
