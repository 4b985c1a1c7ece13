#pragma once
// Owns a set of states, one of them current, and turns changeState, update
// and destroyState into firings of the states' events. No transition table,
// no guards, no queue: events fire synchronously inside the call.
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameState.h"

namespace vexlo {

class GameStateMachine {
 public:
  GameStateMachine() = default;
  GameStateMachine(const GameStateMachine&) = delete;
  GameStateMachine& operator=(const GameStateMachine&) = delete;

  // Takes ownership; a null state is ignored. Fires nothing.
  void addState(GameState* state);
  // Makes state current (null parks the current state). Always: exit of the
  // old state, then init (only for a state not owned yet), then enter.
  void changeState(GameState* state);
  // Fires onDestroy; deletes the state when the machine owns it.
  void destroyState(GameState* state);
  void update(float dt);

  GameState* getCurrentState() const { return currentState.get(); }
  // The current state first, then the stored ones in order; exact match.
  GameState* getStateByLabel(const std::string& label) const;

  // The stored (not current) states, in order.
  const std::vector<std::unique_ptr<GameState>>& getStates() const { return states; }

 private:
  int storedIndex(const GameState* state) const;
  void parkCurrent();

  std::unique_ptr<GameState> currentState;
  std::vector<std::unique_ptr<GameState>> states;
};

}  // namespace vexlo
