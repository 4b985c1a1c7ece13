#pragma once
// The gold counter that slides in from the left edge and counts towards the
// value it is given, a little per frame.
#include <memory>
#include <string>

#include "game/objects/GameObject.h"

namespace engine {
class Button;
}

namespace vexlo {
class TextVexlo;
}

namespace vexlo::plugin_Morvalen {

class GameGuiGoldDisplay : public GameObject {
 public:
  static std::shared_ptr<GameGuiGoldDisplay> create();
  ~GameGuiGoldDisplay() override;

  void init();
  // The counter counts from where it stands to v.
  void setVal(int v);
  // -1: slide out and stay; otherwise slide out, stay `seconds`, slide back.
  void show(int seconds);
  void hide();

  int getShownValue() const { return shown; }
  int getTargetValue() const { return target; }
  engine::Button* getPanel() { return panel.get(); }
  TextVexlo* getValueText() { return valueText.get(); }
  // One counting step; runs on every update of the object.
  void countStep();

  std::string boxPicture = "GUI/guiBox.png";
  std::string highlightPicture = "GUI/guiBoxHighlight.png";
  std::string coinIcon = "GUI/Symbol/coin.png";

 private:
  using GameObject::GameObject;

  std::shared_ptr<engine::Button> panel;
  std::shared_ptr<TextVexlo> valueText;
  float restingHeight = 65.0f;
  int shown = 0;
  int target = 0;
  float accumulator = 0.0f;
  std::shared_ptr<void> updateToken;
};

}  // namespace vexlo::plugin_Morvalen
