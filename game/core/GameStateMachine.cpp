/*
 * Keeps the current state in its own pointer and the other owned states in a list, and moves
 * ownership between the two as states change. changeState handles four cases: no new state,
 * re-entry, a state not owned yet and a stored one. Events run inside these calls, so an observer
 * can change the list before the call goes on.
 */
#include "game/core/GameStateMachine.h"

namespace vexlo {

// The state must not be owned already, since a second owner would delete it again.
void GameStateMachine::addState(GameState* state) {
  if (state) states.emplace_back(state);
}

// Also gives -1 for the current state, so changeState tests for re-entry before it takes -1 to
// mean a new state.
int GameStateMachine::storedIndex(const GameState* state) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].get() == state) return static_cast<int>(i);
  return -1;
}

void GameStateMachine::parkCurrent() {
  if (currentState) states.push_back(std::move(currentState));
}

void GameStateMachine::changeState(GameState* state) {
  GameState* previous = currentState.get();
  if (!state) {
    if (!previous) return;
    previous->onExit();
    parkCurrent();
    return;
  }
  if (state == previous) {
    previous->onExit();
    previous->onEnter();
    return;
  }
  if (storedIndex(state) < 0) {
    if (previous) {
      previous->onExit();
      parkCurrent();
    }
    // currentState is empty here, because parkCurrent moved the old state out; otherwise reset
    // would delete it.
    currentState.reset(state);
    state->onInit();
    state->onEnter();
    return;
  }
  if (previous) {
    previous->onExit();
    // Looked up after onExit: its observers may have reshaped the list.
    const int slot = storedIndex(state);
    if (slot < 0) return;  // destroyed by an onExit observer; nothing to enter
    // The old state takes the new one's slot: with A current and B, C stored, changing to C leaves
    // B, A stored.
    std::swap(currentState, states[static_cast<std::size_t>(slot)]);
  } else {
    const int slot = storedIndex(state);
    currentState = std::move(states[static_cast<std::size_t>(slot)]);
    states.erase(states.begin() + slot);
  }
  state->onEnter();
}

void GameStateMachine::destroyState(GameState* state) {
  if (!state) return;
  // Fired while the state still exists, and also for a state the machine does not own. Destroying
  // the current state fires no onExit and leaves no state current.
  state->onDestroy();
  if (currentState.get() == state) {
    currentState.reset();
    return;
  }
  const int slot = storedIndex(state);
  if (slot >= 0) states.erase(states.begin() + slot);
}

void GameStateMachine::update(float dt) {
  if (currentState) currentState->onUpdate(dt);
}

GameState* GameStateMachine::getStateByLabel(const std::string& label) const {
  if (currentState && currentState->label == label) return currentState.get();
  for (const auto& state : states)
    if (state->label == label) return state.get();
  return nullptr;
}

}  // namespace vexlo
