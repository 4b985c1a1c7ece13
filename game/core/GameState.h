#pragma once
// A named state: its behaviour lives in the observers its owner registers.
#include <string>

#include "game/core/Event.h"

namespace vexlo {

class GameState {
 public:
  explicit GameState(std::string stateLabel) : label(std::move(stateLabel)) {}
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  std::string label;
  // Fired when the machine makes current a state it did not own yet.
  Event<void()> onInit;
  // Fired every time changeState leaves the state current.
  Event<void()> onEnter;
  // Fired by every update of the machine while the state is current.
  Event<void(float)> onUpdate;
  // Fired when the state stops being current, and before a re-entry.
  Event<void()> onExit;
  // Fired by destroyState before the state is deleted.
  Event<void()> onDestroy;
};

}  // namespace vexlo
