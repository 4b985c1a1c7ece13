#pragma once
// The pause window of a run: "Paused" over the frozen world, with
// "Resume", "Settings" (the settings window, over this one) and "Leave run".
// The caller holds the world while it is open; this only asks.
#include <memory>

#include "game/core/Event.h"
#include "game/gui/windows/GameGuiInterface.h"

namespace engine {
class Layout;
}

namespace vexlo {
class ButtonVexlo;
}

namespace vexlo::plugin_Morvalen {

class GameGuiSettings;

class GamePauseWindow : public GameGuiInterface {
 public:
  static std::shared_ptr<GamePauseWindow> create();
  ~GamePauseWindow() override;

  void init() override;
  // The back key: closes the settings window if it is open, else resumes.
  void backKey();
  void openSettings();
  void closeSettings();

  Event<void()> onResume;
  Event<void()> onLeave;

  ButtonVexlo* getResumeButton() const { return resumeButton.get(); }
  ButtonVexlo* getSettingsButton() const { return settingsButton.get(); }
  ButtonVexlo* getLeaveButton() const { return leaveButton.get(); }
  GameGuiSettings* getSettingsWindow() const { return settingsWindow.get(); }

 private:
  using GameGuiInterface::GameGuiInterface;

  std::shared_ptr<engine::Layout> shade;
  std::shared_ptr<engine::Layout> panel;
  std::shared_ptr<ButtonVexlo> resumeButton, settingsButton, leaveButton;
  std::shared_ptr<GameGuiSettings> settingsWindow;
  // A closed settings window lives until the next open: it is closed from
  // a click on its own button.
  std::shared_ptr<GameGuiSettings> retiredSettings;
};

}  // namespace vexlo::plugin_Morvalen
