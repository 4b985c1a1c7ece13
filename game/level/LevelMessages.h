#pragma once
// What the world asks of the run's windows: a message with an icon, the
// "Leave building?" question once the target is found, the red locker and
// the vending machine, and the run's inventory a locker gives into. The
// run's message manager implements it; a level played elsewhere has none.
#include <functional>
#include <string>

class PlayerInventory;

class LevelMessages {
 public:
  virtual void pushMessageWithIcon(std::string title, std::string text, std::string icon, float iconScale,
                                   std::function<void()> onClose) = 0;
  virtual void pushConfirmExitGuiLevelClear() = 0;
  virtual void pushLockerGui() = 0;
  virtual void pushSodaGui() = 0;
  // The run's inventory; null while there is none.
  virtual PlayerInventory* runInventory() const = 0;

 protected:
  ~LevelMessages() = default;
};
