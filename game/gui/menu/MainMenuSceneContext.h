#pragma once
// The main menu's scene logic: prepares the stored data, registers the
// colour presets, waits until they are loaded, then shows the menu. "START"
// stores the mission's floors and switches to a new run.
#include <functional>
#include <memory>
#include <vector>

#include "game/core/GameContext.h"
#include "game/core/GameStateMachine.h"

namespace vexlo::plugin_Morvalen {
class GameMainMenu;
}

class MainMenuSceneContext : public vexlo::GameContext {
 public:
  using RunContextFactory = std::function<std::shared_ptr<vexlo::GameContext>()>;

  MainMenuSceneContext();
  ~MainMenuSceneContext() override;

  void init() override;
  void update(float dt) override;

  // The context a run is played in; the start entry installs it. Without one,
  // "START" logs that no run can start and the menu stays.
  static void setRunContextFactory(RunContextFactory factory);
  static const RunContextFactory& getRunContextFactory();

  std::shared_ptr<vexlo::plugin_Morvalen::GameMainMenu> getMenu() const { return menu; }
  vexlo::GameStateMachine& getStateMachine() { return stateMachine; }

  // The start handler: what "START" does with the mission's floors.
  void startRun(int floors);

 private:
  void buildMenu();

  std::shared_ptr<vexlo::plugin_Morvalen::GameMainMenu> menu;
  vexlo::GameState* stateLoading = nullptr;
  vexlo::GameState* stateMenu = nullptr;
  vexlo::GameStateMachine stateMachine;
  std::vector<std::shared_ptr<void>> tokens;
  bool runRequested = false;
};
