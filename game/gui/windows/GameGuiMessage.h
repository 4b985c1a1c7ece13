#pragma once
// A plain message window: a panel with a title, an icon and a text, each
// added on first use in the order the setters are first called. A touch on
// the panel or the back key fires onClose.
#include <memory>
#include <string>

#include "game/core/Event.h"
#include "game/gui/windows/GameGuiInterface.h"

namespace engine {
class Layout;
class ImageView;
}  // namespace engine

namespace vexlo {
class TextVexlo;
}

namespace vexlo::plugin_Morvalen {

class GameGuiMessage : public GameGuiInterface {
 public:
  static std::shared_ptr<GameGuiMessage> create();
  ~GameGuiMessage() override;

  void init() override;
  // Fires onClose in every update while the back key was pressed.
  void update(float dt) override;

  void setMessageTitle(std::string title);
  void setMessageText(std::string text);
  void setMessageIcon(std::string name, float scale);

  engine::Layout* getPanel() { return panel.get(); }
  TextVexlo* getTitle() { return title.get(); }
  TextVexlo* getText() { return text.get(); }
  engine::ImageView* getIcon() { return icon.get(); }

  Event<void()> onClose;

 private:
  using GameGuiInterface::GameGuiInterface;

  std::shared_ptr<engine::Layout> panel;
  std::shared_ptr<TextVexlo> title;
  std::shared_ptr<TextVexlo> text;
  std::shared_ptr<engine::ImageView> icon;
  bool backKeyPressed = false;
  std::shared_ptr<void> backKeyToken;
};

}  // namespace vexlo::plugin_Morvalen
