#pragma once
// The bot's hands on the game's windows: "Play" and "START" in the menus;
// a vending machine's and the red locker's buttons; a tap that closes any
// other window (a note, a TV, a message); the bag's items on the HUD when
// she is hurt; and, once the run has an outcome, "Ok" in "Leave building?"
// and "MAIN MENU" on the results.
#include <cstdint>

class GameSceneContext;

namespace vexlo::plugin_Morvalen {
class GameGuiInterface;
class GameGuiSoda;
}  // namespace vexlo::plugin_Morvalen

namespace autoplay {

class Fingers;

class WindowPlayer {
 public:
  explicit WindowPlayer(Fingers& fingers);

  // "Play", then "START" on the mission window; tried again if the run did not start.
  void playMenu();
  // A window is up: plays the vending machine and the locker through their
  // buttons, closes every other window with a tap.
  void playWindow(GameSceneContext& game);
  // No window is up.
  void noWindow() { window_ = nullptr; }
  // After the outcome: the windows, "Ok" in "Leave building?", "MAIN MENU".
  void playEnd(GameSceneContext& game);
  // Hurt and something in the bag: the biggest meal that heals no more than
  // she lacks; when her life is low, whatever heals most.
  bool useItem(GameSceneContext& game);

 private:
  void shop(vexlo::plugin_Morvalen::GameGuiSoda& soda);

  Fingers& fingers_;
  int menuStep_ = 0;
  std::uint64_t menuAt_ = 0;
  std::uint64_t frameOfLastWindowTap_ = 0;
  std::uint64_t lastItem_ = 0;
  const vexlo::plugin_Morvalen::GameGuiInterface* window_ = nullptr;
  std::uint64_t windowAt_ = 0;
  int windowTaps_ = 0;
};

}  // namespace autoplay
