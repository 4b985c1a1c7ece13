#pragma once
// Developer scenes for the run's windows: a run of a fixed building that
// opens the vending machine, the locker or the game-over sequence at once,
// for screenshots and for trying them by hand. They play on the stored
// entries like any run (give them a scratch data folder): the vending
// machine scene tops the gold up to 200, the locker scene puts a few items
// into an empty inventory, the game-over scene ends a run of 25 kills, and
// the win scene asks "Leave building?" at the end of a run of 25 kills up
// to the 5th floor (its "Ok" shows the won run's results).
#include "game/run/GameSceneContext.h"

class GuiTestContext : public GameSceneContext {
 public:
  enum class Screen { Soda, Locker, GameOver, Win };
  explicit GuiTestContext(Screen screen);

  void init() override;

 private:
  Screen screen;
};
