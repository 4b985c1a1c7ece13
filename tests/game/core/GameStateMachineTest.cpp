/*
 * Checks how GameStateMachine moves states between its stored list and its current slot, and which
 * events fire on the way. Recorder subscribes to a state's events and writes "label.event" entries
 * to a Log, which the tests compare along with the current label and the stored order. The fixture
 * starts with A, B and C stored and none current. The case numbers in the tests stand for kinds of
 * changeState call: 1 null, 2 the current state again, 3 a new state, 4 and 5 a stored state with
 * and without a current one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/GameStateMachine.h"

namespace {

using vexlo::GameState;
using vexlo::GameStateMachine;
using Log = std::vector<std::string>;

// Records every event of the states it watches as "label.event".
class Recorder {
 public:
  explicit Recorder(Log& log) : log_(log) {}
  // Returns its argument so a new state can be wrapped on its way into the machine. The label is
  // copied into each callback, so logging never reads the state itself; s must not be null.
  GameState* watch(GameState* s) {
    const std::string l = s->label;
    // The callbacks hold this, so the recorder has to stay where it is while its tokens live.
    tokens_.push_back(s->onInit.registerObserver([this, l] { log_.push_back(l + ".init"); }));
    tokens_.push_back(s->onEnter.registerObserver([this, l] { log_.push_back(l + ".enter"); }));
    tokens_.push_back(s->onUpdate.registerObserver([this, l](float) { log_.push_back(l + ".update"); }));
    tokens_.push_back(s->onExit.registerObserver([this, l] { log_.push_back(l + ".exit"); }));
    tokens_.push_back(s->onDestroy.registerObserver([this, l] { log_.push_back(l + ".destroy"); }));
    return s;
  }

 private:
  Log& log_;
  // Keeps the subscriptions alive until the recorder goes, which may be after the states have
  // gone.
  std::vector<std::shared_ptr<void>> tokens_;
};

std::vector<std::string> storedLabels(const GameStateMachine& m) {
  std::vector<std::string> labels;
  for (const auto& s : m.getStates()) labels.push_back(s->label);
  return labels;
}

class StateMachineTest : public ::testing::Test {
 protected:
  Log log;
  // Declaration order matters: the log must exist before the recorder, and the recorder before a,
  // b and c, whose initialisers call it. The machine is destroyed before both.
  Recorder rec{log};
  GameStateMachine machine;
  GameState* a = rec.watch(new GameState("A"));
  GameState* b = rec.watch(new GameState("B"));
  GameState* c = rec.watch(new GameState("C"));

  void SetUp() override {
    machine.addState(a);
    machine.addState(b);
    machine.addState(c);
  }
  // "-" stands for no current state.
  std::string current() const { return machine.getCurrentState() ? machine.getCurrentState()->label : "-"; }
};

TEST_F(StateMachineTest, StoredStateWithoutCurrentOnlyEntersAndLeavesItsSlot) {
  machine.changeState(b);  // case 5
  EXPECT_EQ(log, (Log{"B.enter"}));
  EXPECT_EQ(current(), "B");
  EXPECT_EQ(storedLabels(machine), (Log{"A", "C"}));
}

TEST_F(StateMachineTest, StoredStateWithCurrentSwapsSlots) {
  machine.changeState(a);
  log.clear();
  // With A current the list is B, C. C was stored before, so it enters without an init.
  machine.changeState(c);  // case 4: A takes C's slot
  EXPECT_EQ(log, (Log{"A.exit", "C.enter"}));
  EXPECT_EQ(current(), "C");
  EXPECT_EQ(storedLabels(machine), (Log{"B", "A"}));
}

TEST_F(StateMachineTest, NewStateIsInitialisedAndThePreviousOneAppended) {
  machine.changeState(a);
  log.clear();
  GameState* x = rec.watch(new GameState("X"));
  // The old state exits before the new one is initialised, and A goes to the end of B, C.
  machine.changeState(x);  // case 3
  EXPECT_EQ(log, (Log{"A.exit", "X.init", "X.enter"}));
  EXPECT_EQ(current(), "X");
  EXPECT_EQ(storedLabels(machine), (Log{"B", "C", "A"}));
}

TEST_F(StateMachineTest, NewStateWithoutCurrentIsInitialisedAndEntered) {
  GameStateMachine fresh;
  GameState* x = rec.watch(new GameState("X"));
  fresh.changeState(x);
  EXPECT_EQ(log, (Log{"X.init", "X.enter"}));
  EXPECT_EQ(fresh.getCurrentState(), x);
  EXPECT_TRUE(fresh.getStates().empty());
}

TEST_F(StateMachineTest, CurrentStateAgainExitsThenEnters) {
  machine.changeState(a);
  log.clear();
  // Re-entry fires the full exit and enter pair but no init, and the list is untouched.
  machine.changeState(a);  // case 2
  EXPECT_EQ(log, (Log{"A.exit", "A.enter"}));
  EXPECT_EQ(current(), "A");
  EXPECT_EQ(storedLabels(machine), (Log{"B", "C"}));
}

TEST_F(StateMachineTest, NullParksTheCurrentState) {
  machine.changeState(nullptr);  // case 1 without a current state: nothing
  EXPECT_TRUE(log.empty());
  machine.changeState(a);
  log.clear();
  machine.changeState(nullptr);  // case 1
  EXPECT_EQ(log, (Log{"A.exit"}));
  EXPECT_EQ(current(), "-");
  // A does not return to its old first place; parking appends it.
  EXPECT_EQ(storedLabels(machine), (Log{"B", "C", "A"}));
  machine.update(0.1f);
  EXPECT_EQ(log, (Log{"A.exit"}));
  machine.changeState(a);  // case 5 again: enter only
  EXPECT_EQ(log, (Log{"A.exit", "A.enter"}));
  EXPECT_EQ(storedLabels(machine), (Log{"B", "C"}));
}

TEST_F(StateMachineTest, UpdateFiresOnlyTheCurrentState) {
  machine.update(0.1f);
  EXPECT_TRUE(log.empty());
  machine.changeState(b);
  log.clear();
  float seen = 0;
  // The recorder drops the time step, so a separate observer captures it.
  auto t = b->onUpdate.registerObserver([&](float dt) { seen = dt; });
  machine.update(0.02f);
  EXPECT_EQ(log, (Log{"B.update"}));
  EXPECT_FLOAT_EQ(seen, 0.02f);
}

TEST_F(StateMachineTest, OutgoingStateIsStillCurrentDuringItsExit) {
  machine.changeState(a);
  GameState* seenDuringExit = nullptr;
  // Exit fires before the current slot changes, so a handler can still ask which state is leaving.
  auto t = a->onExit.registerObserver([&] { seenDuringExit = machine.getCurrentState(); });
  machine.changeState(b);
  EXPECT_EQ(seenDuringExit, a);
}

TEST_F(StateMachineTest, DestroyCurrentFiresDestroyButNotExit) {
  machine.changeState(a);
  log.clear();
  // The slot stays empty afterwards; no stored state moves up into it.
  machine.destroyState(a);
  EXPECT_EQ(log, (Log{"A.destroy"}));
  EXPECT_EQ(current(), "-");
  EXPECT_EQ(storedLabels(machine), (Log{"B", "C"}));
}

TEST_F(StateMachineTest, DestroyStoredKeepsTheOthersInOrder) {
  machine.destroyState(b);
  EXPECT_EQ(log, (Log{"B.destroy"}));
  EXPECT_EQ(storedLabels(machine), (Log{"A", "C"}));
  EXPECT_EQ(machine.getStateByLabel("B"), nullptr);
}

TEST_F(StateMachineTest, DestroyForeignStateOnlyFiresDestroy) {
  // Owned by the test, since this state was never given to the machine.
  auto foreign = std::make_unique<GameState>("F");
  rec.watch(foreign.get());
  machine.destroyState(foreign.get());
  EXPECT_EQ(log, (Log{"F.destroy"}));
  EXPECT_EQ(storedLabels(machine), (Log{"A", "B", "C"}));
  foreign->onEnter();  // still alive: the machine did not delete it
}

TEST_F(StateMachineTest, LookupByLabelPrefersCurrentThenEarlierStored) {
  GameState* paused1 = new GameState("pausedState");
  GameState* paused2 = new GameState("pausedState");
  machine.addState(paused1);
  machine.addState(paused2);
  EXPECT_EQ(machine.getStateByLabel("pausedState"), paused1);
  // paused2 now wins although paused1 is still stored, because the current state is looked at
  // first.
  machine.changeState(paused2);
  EXPECT_EQ(machine.getStateByLabel("pausedState"), paused2);
  // Labels are matched with case, so the capital P finds nothing.
  EXPECT_EQ(machine.getStateByLabel("PausedState"), nullptr);
  EXPECT_EQ(machine.getStateByLabel("A"), a);
}

TEST_F(StateMachineTest, AddNullIsIgnored) {
  machine.addState(nullptr);
  EXPECT_EQ(machine.getStates().size(), 3u);
}

TEST(StateMachine, DestructionFiresNothing) {
  Log log;
  Recorder rec(log);
  {
    GameStateMachine m;
    m.addState(rec.watch(new GameState("A")));
    m.changeState(rec.watch(new GameState("B")));
    // Drops the init and enter entries of B, so anything logged after this could only come from
    // the machine's destructor.
    log.clear();
  }
  EXPECT_TRUE(log.empty());
}

}  // namespace
