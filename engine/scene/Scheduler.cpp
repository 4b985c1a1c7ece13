/*
 * Keeps lists of updates, timed calls and actions bound to nodes and runs the live ones on each
 * step(). Removal marks entries dead, and compact() erases them, at once when idle or at the end
 * of the step when one is running, so the indices in step() stay valid while callbacks add and
 * remove work. New updates wait in pendingUpdates_ during a step because their list is sorted by
 * priority; calls and actions are simply appended beyond the counts taken at the start. Entries
 * hold raw node pointers, so a node must be passed to forget() before it goes away.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/actions/Action.h"

namespace engine {

namespace {
// Work without a node, such as a call with a null owner, is never held back.
bool paused(const Node* node) {
  return node != nullptr && (node->isScheduledPaused() || node->isFrozenInTree());
}

// Keeps a node alive while its own work runs, so it may remove itself.
std::shared_ptr<Node> hold(Node* node) {
  return node ? node->weak_from_this().lock() : nullptr;
}
}  // namespace

Scheduler& Scheduler::shared() {
  // Never destroyed: nodes that outlive static destruction still unregister.
  static Scheduler* scheduler = new Scheduler;
  return *scheduler;
}

void Scheduler::step(float dt) {
  stepping_ = true;
  // Counted up front: what an update or a call adds waits for the next step.
  const std::size_t actionCount = actions_.size();
  const std::size_t callCount = calls_.size();
  for (std::size_t i = 0; i < actionCount; ++i) {
    // The dead flag is tested first because the node of a dead entry may already be destroyed, and
    // paused() would read it.
    if (actions_[i].dead || paused(actions_[i].target)) continue;
    auto keep = hold(actions_[i].target);
    // A copy of the pointer, since the step may append actions and move the entries in memory.
    std::shared_ptr<Action> action = actions_[i].action;
    action->step(dt);
    // An action that removed itself during its step is already dead and marked stopLater; checking
    // again keeps it from being stopped twice.
    if (!actions_[i].dead && action->isDone()) {
      actions_[i].dead = true;
      action->stop();
    }
  }

  // No early count is needed here: addUpdate() leaves updates_ untouched while stepping.
  const std::size_t updateCount = updates_.size();
  for (std::size_t i = 0; i < updateCount; ++i) {
    if (updates_[i].dead || paused(updates_[i].node)) continue;
    auto keep = hold(updates_[i].node);
    updates_[i].node->update(dt);
  }

  for (std::size_t i = 0; i < callCount; ++i) {
    CallEntry& entry = calls_[i];
    // Tested before the time is subtracted, so a paused call with 1.5 s left still has 1.5 s left
    // when its owner resumes.
    if (entry.dead || paused(entry.owner)) continue;
    entry.remaining -= dt;
    // Slack for frame times summed in floats: 3 frames of 1/60 s are 0.05 s.
    if (entry.remaining > 1e-5f) continue;
    auto keep = hold(entry.owner);
    // Marked before the call, so the function can schedule itself again under the same key and
    // callCount() no longer includes this one.
    if (!entry.repeat) entry.dead = true;
    // The vector may grow during the call; run a moved-out copy.
    std::function<void(float)> fn = std::move(entry.fn);
    fn(dt);
    // Looked up again because the call may have grown calls_ and left the earlier reference
    // dangling.
    CallEntry& after = calls_[i];
    if (!after.dead) {
      after.fn = std::move(fn);
      // The overshoot carries over to keep the rhythm: at interval 0.5, a call that fires at -0.02
      // is next due in 0.48. After a long frame the sum is raised to 0, so missed rounds give one
      // call in the next step and the rest are dropped.
      after.remaining = std::max(after.remaining + after.interval, 0.0f);
    }
  }

  stepping_ = false;
  compact();
}

void Scheduler::retire(ActionEntry& entry) {
  if (entry.dead) return;
  entry.dead = true;
  // An action may remove itself (or its siblings) from inside its own step;
  // stopping it there would pull its target away mid-update.
  if (stepping_)
    entry.stopLater = true;
  else
    entry.action->stop();
}

void Scheduler::compact() {
  // Postponed stops come first, while the entries still own their actions.
  for (ActionEntry& e : actions_) {
    if (e.stopLater) {
      e.stopLater = false;
      e.action->stop();
    }
  }
  std::erase_if(updates_, [](const UpdateEntry& e) { return e.dead; });
  std::erase_if(calls_, [](const CallEntry& e) { return e.dead; });
  std::erase_if(actions_, [](const ActionEntry& e) { return e.dead; });
  for (const UpdateEntry& entry : pendingUpdates_) {
    // An update both added and removed within one step is dropped here without having run.
    if (!entry.dead) insertUpdate(entry);
  }
  pendingUpdates_.clear();
}

void Scheduler::insertUpdate(UpdateEntry entry) {
  // upper_bound lands behind equal priorities: a new 0 in {0, 0, 5} goes to index 2, so equals run
  // in the order they were added.
  auto at = std::upper_bound(updates_.begin(), updates_.end(), entry.priority,
                             [](int p, const UpdateEntry& e) { return p < e.priority; });
  updates_.insert(at, entry);
}

void Scheduler::addUpdate(Node* node, int priority) {
  // A live registration keeps its old priority; to change it, call removeUpdate() first.
  if (hasUpdate(node)) return;
  node->inScheduler_ = true;
  UpdateEntry entry{node, priority, false};
  if (stepping_)
    pendingUpdates_.push_back(entry);
  else
    insertUpdate(entry);
}

void Scheduler::removeUpdate(Node* node) {
  for (auto* list : {&updates_, &pendingUpdates_})
    for (UpdateEntry& e : *list)
      if (e.node == node) e.dead = true;
  if (!stepping_) compact();
}

bool Scheduler::hasUpdate(const Node* node) const {
  for (const auto* list : {&updates_, &pendingUpdates_})
    for (const UpdateEntry& e : *list)
      if (e.node == node && !e.dead) return true;
  return false;
}

void Scheduler::addCall(Node* owner, float delay, float interval, bool repeat, std::function<void(float)> fn,
                        std::string key) {
  if (!fn) return;
  // Keyless calls pile up side by side; removing by an empty key would cancel all of the owner's
  // keyless calls.
  if (!key.empty()) removeCall(owner, key);
  if (owner) owner->inScheduler_ = true;
  calls_.push_back(CallEntry{owner, std::max(delay, 0.0f), std::max(interval, 0.0f), repeat, false,
                             std::move(fn), std::move(key)});
}

void Scheduler::removeCall(const Node* owner, std::string_view key) {
  for (CallEntry& e : calls_)
    if (e.owner == owner && e.key == key) e.dead = true;
  if (!stepping_) compact();
}

std::size_t Scheduler::callCount(const Node* owner) const {
  return static_cast<std::size_t>(std::count_if(
      calls_.begin(), calls_.end(), [owner](const CallEntry& e) { return e.owner == owner && !e.dead; }));
}

void Scheduler::removeScheduled(const Node* node) {
  for (auto* list : {&updates_, &pendingUpdates_})
    for (UpdateEntry& e : *list)
      if (e.node == node) e.dead = true;
  for (CallEntry& e : calls_)
    if (e.owner == node) e.dead = true;
  if (!stepping_) compact();
}

void Scheduler::addAction(Node* target, std::shared_ptr<Action> action) {
  if (!target || !action) return;
  target->inScheduler_ = true;
  action->start(target);
  actions_.push_back(ActionEntry{target, std::move(action), false, false});
}

void Scheduler::removeAction(const Node* target, const Action* action) {
  for (ActionEntry& e : actions_) {
    if (e.target == target && e.action.get() == action && !e.dead) retire(e);
  }
  if (!stepping_) compact();
}

void Scheduler::removeActionsByTag(const Node* target, int tag) {
  for (ActionEntry& e : actions_) {
    if (e.target == target && e.action->tag() == tag && !e.dead) retire(e);
  }
  if (!stepping_) compact();
}

void Scheduler::removeActions(const Node* target) {
  for (ActionEntry& e : actions_) {
    if (e.target == target && !e.dead) retire(e);
  }
  if (!stepping_) compact();
}

Action* Scheduler::actionByTag(const Node* target, int tag) const {
  for (const ActionEntry& e : actions_)
    if (e.target == target && !e.dead && e.action->tag() == tag) return e.action.get();
  return nullptr;
}

std::size_t Scheduler::actionCount(const Node* target) const {
  return static_cast<std::size_t>(
      std::count_if(actions_.begin(), actions_.end(),
                    [target](const ActionEntry& e) { return e.target == target && !e.dead; }));
}

void Scheduler::forget(const Node* node) {
  removeScheduled(node);
  // A dying node's actions are dropped without stop(): stop may touch it.
  for (ActionEntry& e : actions_) {
    // Dead entries are matched too, since one retired earlier in this step may still be waiting
    // for its stop().
    if (e.target == node) {
      e.dead = true;
      e.stopLater = false;
    }
  }
  if (!stepping_) compact();
}

void Scheduler::clear() {
  for (UpdateEntry& e : updates_) e.dead = true;
  for (UpdateEntry& e : pendingUpdates_) e.dead = true;
  for (CallEntry& e : calls_) e.dead = true;
  for (ActionEntry& e : actions_) {
    e.dead = true;
    e.stopLater = false;
  }
  if (!stepping_) compact();
}

}  // namespace engine
