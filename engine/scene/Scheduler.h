#pragma once
// Runs, once a frame, the per-node updates, the timed calls and the actions.
// Work bound to a node waits while the node is off stage (or paused).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class Action;

class Scheduler {
 public:
  // The one scheduler the director steps; nodes register with it.
  static Scheduler& shared();

  // One frame: actions, then updates (ascending priority, stable), then
  // timed calls. Work added during a step first runs in the next one; work
  // removed during a step does not run again, not even later in this step.
  void step(float dt);

  void addUpdate(Node* node, int priority);
  void removeUpdate(Node* node);
  bool hasUpdate(const Node* node) const;

  // A timed call; `owner` may be null (never paused, kept until cancelled or
  // fired). A non-empty key replaces an earlier call of the same owner.
  void addCall(Node* owner, float delay, float interval, bool repeat, std::function<void(float)> fn,
               std::string key);
  void removeCall(const Node* owner, std::string_view key);
  std::size_t callCount(const Node* owner) const;

  // Updates and calls of a node (not its actions).
  void removeScheduled(const Node* node);

  void addAction(Node* target, std::shared_ptr<Action> action);
  void removeAction(const Node* target, const Action* action);
  void removeActionsByTag(const Node* target, int tag);
  void removeActions(const Node* target);
  Action* actionByTag(const Node* target, int tag) const;
  std::size_t actionCount(const Node* target) const;

  // Everything bound to a node; called when it is destroyed.
  void forget(const Node* node);
  // Drops all work (tests, shutdown).
  void clear();

 private:
  struct UpdateEntry {
    Node* node;
    int priority;
    bool dead;
  };
  struct CallEntry {
    Node* owner;
    float remaining;
    float interval;
    bool repeat;
    bool dead;
    std::function<void(float)> fn;
    std::string key;
  };
  struct ActionEntry {
    Node* target;
    std::shared_ptr<Action> action;
    bool dead;
    bool stopLater;  // removed during a step: stop() once the step is over
  };

  void retire(ActionEntry& entry);
  void insertUpdate(UpdateEntry entry);
  void compact();

  std::vector<UpdateEntry> updates_;
  std::vector<UpdateEntry> pendingUpdates_;
  std::vector<CallEntry> calls_;
  std::vector<ActionEntry> actions_;
  bool stepping_ = false;
};

}  // namespace engine
