#pragma once
// A two-button window: title, icon, text and a row with the confirm and the
// cancel button. The caller fills the texts before it is shown. The back key
// acts as cancel (without the click sound).
#include <memory>
#include <string>

#include "game/core/Event.h"
#include "game/gui/windows/GameGuiInterface.h"

namespace engine {
class Layout;
class ImageView;
}  // namespace engine

namespace vexlo {
class ButtonVexlo;
class TextVexlo;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class GameConfirmDialog : public GameGuiInterface {
 public:
  static std::shared_ptr<GameConfirmDialog> create();
  ~GameConfirmDialog() override;

  void init() override;
  // Listens for the back key from the first update after init; fires
  // onCancel in every update once it was pressed.
  void update(float dt) override;

  std::string title;
  std::string text;
  std::string icon;
  float iconScale = 1.0f;
  Event<void()> onConfirm;
  Event<void()> onCancel;
  std::string confirmLabel = "Ok";
  std::string cancelLabel = "Cancel";

  engine::Layout* getPanel() { return panel.get(); }
  ButtonVexlo* getConfirmButton() { return confirmButton.get(); }
  ButtonVexlo* getCancelButton() { return cancelButton.get(); }

 private:
  using GameGuiInterface::GameGuiInterface;

  std::shared_ptr<engine::Layout> panel;
  std::shared_ptr<TextVexlo> titleText;
  std::shared_ptr<TextVexlo> textText;
  std::shared_ptr<engine::ImageView> iconImage;
  std::shared_ptr<engine::Layout> buttonRow;
  std::shared_ptr<ButtonVexlo> confirmButton;
  std::shared_ptr<ButtonVexlo> cancelButton;
  bool backKeyPending = false;
  bool backKeyPressed = false;
  std::shared_ptr<void> backKeyToken;
};

}  // namespace vexlo::plugin_Morvalen
