/*
 * Keeps the registered listeners and the touches in progress, and decides who hears each input
 * event. For a new touch or a key event, ordered() filters and sorts the registrations into a
 * leased list, and handlers are called from that copy, so they may add or remove listeners or
 * dispatch again meanwhile. A touch is offered once, in touchBegan(); the listeners that claim it
 * are stored under its id and get its moves and its end without a new sort. Since a list can go
 * stale while handlers run, live() is asked again right before each call.
 */
#include "engine/scene/EventDispatcher.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

namespace {
Node* rootOf(Node* node) {
  while (node->parent()) node = node->parent();
  return node;
}

// Ranks nodes in drawing order: a higher rank is drawn later, so it is in front.
using Ranks = std::vector<std::pair<const Node*, std::size_t>>;

// Must follow the same order as Node::visitContent(), or a touch would go first to a node that is
// not the one seen in front. Ranks count up from the list's current size, so several roots can
// share one list. With an empty list, a node with children of order -1 and 0 gives the first child
// rank 0, the node itself 1 and the second child 2.
void rankTree(Node* node, Ranks& ranks) {
  node->sortChildren();
  const auto& children = node->children();
  std::size_t i = 0;
  for (; i < children.size() && children[i]->localOrder() < 0; ++i) rankTree(children[i].get(), ranks);
  ranks.emplace_back(node, ranks.size());
  for (; i < children.size(); ++i) rankTree(children[i].get(), ranks);
}

// A stable sort that needs no memory of its own (std::stable_sort takes a
// buffer from the heap); the lists are short.
template <typename T, typename Less>
void insertionSort(std::vector<T>& v, Less less) {
  for (std::size_t i = 1; i < v.size(); ++i) {
    for (std::size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
  }
}

// The rank of a node in ranks sorted by node; 0 for one not ranked.
std::size_t rankOf(const Ranks& ranks, const Node* node) {
  // A binary search, so the list must already be sorted by node address; the drawing order
  // rankTree() leaves it in will not do.
  const auto it = std::lower_bound(ranks.begin(), ranks.end(), node,
                                   [](const Ranks::value_type& r, const Node* n) { return r.first < n; });
  return it != ranks.end() && it->first == node ? it->second : 0;
}
}  // namespace

EventDispatcher& EventDispatcher::shared() {
  // Never destroyed: nodes that outlive static destruction still unregister.
  static EventDispatcher* dispatcher = new EventDispatcher;
  return *dispatcher;
}

// The order of the tests matters: forgetNode() clears registered_ on a dying node's listeners, so
// a list still holding such an entry stops there, before the node pointer is followed.
template <typename L>
bool EventDispatcher::live(const Entry<L>& e) {
  // A paused node (the scene a transition leaves) or a frozen one hears
  // nothing either.
  return e.listener->registered_ && e.listener->enabled_ &&
         (e.node == nullptr ||
          (e.node->isOnStage() && !e.node->isScheduledPaused() && !e.node->isFrozenInTree()));
}

// Splits the live entries into three groups, sorts each and joins them. Fixed priorities -5, 3, 0
// and -1 come out as -5, -1, then the node listeners, then 0, 3. The scratch lists are shared by
// all nesting depths, which works because no handler runs in here.
template <typename L>
void EventDispatcher::ordered(const std::vector<Entry<L>>& entries, ListPool<L>& pool, std::vector<Entry<L>>& out) {
  std::vector<Entry<L>>& before = pool.before;
  std::vector<Entry<L>>& byNode = pool.byNode;
  std::vector<Entry<L>>& after = pool.after;
  std::vector<Node*>& roots = roots_;
  before.clear();
  byNode.clear();
  after.clear();
  roots.clear();
  for (const Entry<L>& e : entries) {
    if (!live(e)) continue;
    if (e.node) {
      byNode.push_back(e);
      Node* root = rootOf(e.node);
      // Each tree is ranked once however many listeners it holds; ranking it twice would list its
      // nodes twice with different ranks.
      if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    } else {
      (e.priority < 0 ? before : after).push_back(e);
    }
  }
  auto byPriority = [](const Entry<L>& l, const Entry<L>& r) { return l.priority < r.priority; };
  insertionSort(before, byPriority);
  insertionSort(after, byPriority);
  if (!byNode.empty()) {
    Ranks& ranks = ranks_;
    ranks.clear();
    for (Node* root : roots) rankTree(root, ranks);
    // Pairs compare by address first and a node occurs once, so this gives the order rankOf()
    // searches in.
    std::sort(ranks.begin(), ranks.end());
    // Higher rank first, so the front-most node leads. Listeners on the same node compare equal
    // and keep their order of registration.
    insertionSort(byNode, [&ranks](const Entry<L>& l, const Entry<L>& r) {
      return rankOf(ranks, l.node) > rankOf(ranks, r.node);
    });
  }
  out.clear();
  out.insert(out.end(), before.begin(), before.end());
  out.insert(out.end(), byNode.begin(), byNode.end());
  out.insert(out.end(), after.begin(), after.end());
  // Lets go of the shared pointers, so the scratch lists do not keep removed listeners alive
  // between events.
  before.clear();
  byNode.clear();
  after.clear();
}

// A listener holds one registration at a time; adding it again is ignored until it is removed.
// Setting inDispatcher_ makes the node's destructor call forgetNode(), without which the entry
// would keep a dangling node pointer.
void EventDispatcher::addTouchListener(std::shared_ptr<TouchListener> listener, Node* node) {
  if (!listener || !node || listener->registered_) return;
  listener->registered_ = true;
  node->inDispatcher_ = true;
  touchListeners_.push_back({std::move(listener), node, 0});
}

void EventDispatcher::addTouchListener(std::shared_ptr<TouchListener> listener, int fixedPriority) {
  if (!listener || listener->registered_) return;
  listener->registered_ = true;
  touchListeners_.push_back({std::move(listener), nullptr, fixedPriority});
}

void EventDispatcher::addKeyListener(std::shared_ptr<KeyListener> listener, Node* node) {
  if (!listener || !node || listener->registered_) return;
  listener->registered_ = true;
  node->inDispatcher_ = true;
  keyListeners_.push_back({std::move(listener), node, 0});
}

void EventDispatcher::addKeyListener(std::shared_ptr<KeyListener> listener, int fixedPriority) {
  if (!listener || listener->registered_) return;
  listener->registered_ = true;
  keyListeners_.push_back({std::move(listener), nullptr, fixedPriority});
}

// Clearing registered_ does more than allow a new registration: copies of the entry in a running
// dispatch or among a touch's claims fail live() from then on.
void EventDispatcher::removeListener(const TouchListener* listener) {
  std::erase_if(touchListeners_, [listener](const Entry<TouchListener>& e) {
    if (e.listener.get() != listener) return false;
    e.listener->registered_ = false;
    return true;
  });
}

void EventDispatcher::removeListener(const KeyListener* listener) {
  std::erase_if(keyListeners_, [listener](const Entry<KeyListener>& e) {
    if (e.listener.get() != listener) return false;
    e.listener->registered_ = false;
    return true;
  });
}

void EventDispatcher::removeListenersFor(const Node* node) {
  auto unbind = [node](auto& e) {
    if (e.node != node) return false;
    e.listener->registered_ = false;
    return true;
  };
  std::erase_if(touchListeners_, unbind);
  std::erase_if(keyListeners_, unbind);
}

void EventDispatcher::forgetNode(const Node* node) {
  removeListenersFor(node);
  // Claims of a dying node must not be called later.
  for (auto& [id, active] : touches_)
    std::erase_if(active.claimedBy, [node](const Entry<TouchListener>& e) { return e.node == node; });
}

void EventDispatcher::clear() {
  // Listeners can outlive this call in other hands; with the flag left set, the next add would
  // turn them away.
  for (auto& e : touchListeners_) e.listener->registered_ = false;
  for (auto& e : keyListeners_) e.listener->registered_ = false;
  touchListeners_.clear();
  keyListeners_.clear();
  touches_.clear();
  touchesEnabled_ = true;
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
  // Comes before the enabled check, so the earlier touch gets its cancel even while new touches
  // are refused.
  if (touches_.count(id)) finishTouch(id, location, true);
  if (!touchesEnabled_) return;
  ActiveTouch active;
  active.touch = Touch{id, location, location, location};
  Lease<TouchListener> listeners(touchPool_);
  ordered(touchListeners_, touchPool_, listeners.list());
  for (const Entry<TouchListener>& e : listeners.list()) {
    if (!live(e) || !e.listener->onBegan) continue;
    // Returning true claims the touch. Swallowing counts only together with a claim: a swallowing
    // listener that declines still lets the next one be asked.
    if (!e.listener->onBegan(active.touch)) continue;
    active.claimedBy.push_back(e);
    if (e.listener->swallows_) break;
  }
  // An unclaimed touch is not stored, so its later moves and its end find no id and are dropped.
  if (!active.claimedBy.empty()) touches_[id] = std::move(active);
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  it->second.touch.previous = it->second.touch.location;
  it->second.touch.location = location;
  // Copies: a handler may end touches or drop listeners.
  const Touch touch = it->second.touch;
  Lease<TouchListener> claimed(touchPool_);
  claimed.list().assign(it->second.claimedBy.begin(), it->second.claimedBy.end());
  for (const Entry<TouchListener>& e : claimed.list()) {
    if (live(e) && e.listener->onMoved) e.listener->onMoved(touch);
  }
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
  finishTouch(id, location, false);
}

void EventDispatcher::touchCancelled(int id, Vec2 location) {
  finishTouch(id, location, true);
}

// The touch leaves the map before a handler runs, so a handler may begin a touch with the same id
// or cancel all touches without finishing this one twice. An unknown id does nothing.
void EventDispatcher::finishTouch(int id, Vec2 location, bool cancelled) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  ActiveTouch active = std::move(it->second);
  touches_.erase(it);
  active.touch.previous = active.touch.location;
  active.touch.location = location;
  for (const Entry<TouchListener>& e : active.claimedBy) {
    if (!live(e)) continue;
    const auto& handler = cancelled ? e.listener->onCancelled : e.listener->onEnded;
    if (handler) handler(active.touch);
  }
}

// finishTouch() erases from the map, so the ids and last locations are copied first. A touch that
// a handler has finished in the meantime is no longer found and is skipped.
void EventDispatcher::cancelAllTouches() {
  std::vector<std::pair<int, Vec2>> ids;
  for (const auto& [id, active] : touches_) ids.emplace_back(id, active.touch.location);
  for (const auto& [id, location] : ids) finishTouch(id, location, true);
}

// Keys cannot be claimed or swallowed: each listener that is live when its turn comes and has the
// handler set hears the press.
void EventDispatcher::keyPressed(int code) {
  Lease<KeyListener> listeners(keyPool_);
  ordered(keyListeners_, keyPool_, listeners.list());
  for (const Entry<KeyListener>& e : listeners.list())
    if (live(e) && e.listener->onPressed) e.listener->onPressed(code);
}

void EventDispatcher::keyReleased(int code) {
  Lease<KeyListener> listeners(keyPool_);
  ordered(keyListeners_, keyPool_, listeners.list());
  for (const Entry<KeyListener>& e : listeners.list())
    if (live(e) && e.listener->onReleased) e.listener->onReleased(code);
}

void EventDispatcher::textEntered(std::string_view utf8) {
  Lease<KeyListener> listeners(keyPool_);
  ordered(keyListeners_, keyPool_, listeners.list());
  for (const Entry<KeyListener>& e : listeners.list())
    if (live(e) && e.listener->onText) e.listener->onText(utf8);
}

// Shares keyPool_ with the other key events. A handler that triggers one of them leases the next
// list in the pool, so the list being walked here stays intact.
void EventDispatcher::stickMoved(Vec2 axes) {
  Lease<KeyListener> listeners(keyPool_);
  ordered(keyListeners_, keyPool_, listeners.list());
  for (const Entry<KeyListener>& e : listeners.list())
    if (live(e) && e.listener->onStick) e.listener->onStick(axes);
}

}  // namespace engine
