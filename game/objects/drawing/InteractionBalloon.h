#pragma once
// The bobbing button with an icon that floats above an interaction target.
// show() makes it tappable, showBlocked() shows it half transparent with the
// blocked icon and untappable, hide() shrinks and fades it away.
#include <memory>
#include <string>

#include "game/core/Event.h"
#include "game/objects/GameObject.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace vexlo::plugin_Morvalen {

class InteractionBalloonData;

class InteractionBalloon : public GameObject {
 public:
  static std::shared_ptr<InteractionBalloon> create();

  // Builds the button and the icon from the picture names set before.
  void init();
  void show();
  void showBlocked();
  void hide();

  engine::Button* getButton();
  engine::Sprite* getIcon();

  std::string boxPicture = "GUI/Balloon/balloon.png";
  std::string highlightPicture = "GUI/Balloon/balloonHighlight.png";
  std::string iconName;
  std::string blockedIconName;
  Event<void()> onClicked;

 protected:
  explicit InteractionBalloon(InteractionBalloonData* data);

 private:
  InteractionBalloonData* balloonData();
  void appear(bool blocked);
};

}  // namespace vexlo::plugin_Morvalen
