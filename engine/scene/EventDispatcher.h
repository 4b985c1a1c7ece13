#pragma once
// Hands touches and keys to listeners. A listener bound to a node (scene-graph
// priority) hears events only while its node is on stage and not paused, and front-most
// nodes (drawn last) hear them first. A listener with a fixed priority hears
// them before all node listeners when negative, after them otherwise, lower
// values first.
#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/KeyListener.h"
#include "engine/scene/Math.h"
#include "engine/scene/TouchListener.h"

namespace engine {

class Node;

class EventDispatcher {
 public:
  static EventDispatcher& shared();

  void addTouchListener(std::shared_ptr<TouchListener> listener, Node* node);
  void addTouchListener(std::shared_ptr<TouchListener> listener, int fixedPriority);
  void addKeyListener(std::shared_ptr<KeyListener> listener, Node* node);
  void addKeyListener(std::shared_ptr<KeyListener> listener, int fixedPriority);
  void removeListener(const TouchListener* listener);
  void removeListener(const KeyListener* listener);
  // Every listener bound to the node (and not those of its children).
  void removeListenersFor(const Node* node);
  // Drops every listener and every touch in progress (tests, shutdown).
  void clear();

  // Input, in design coordinates. A touch id that begins again while down
  // cancels the earlier touch first.
  void touchBegan(int id, Vec2 location);
  void touchMoved(int id, Vec2 location);
  void touchEnded(int id, Vec2 location);
  void touchCancelled(int id, Vec2 location);
  void keyPressed(int code);
  void keyReleased(int code);
  void textEntered(std::string_view utf8);
  void stickMoved(Vec2 axes);
  // Cancels every touch in progress (focus lost, scene left).
  void cancelAllTouches();

  // While off, new touches are not offered to anyone; touches already
  // claimed still move and end. The director turns it off in transitions.
  void setTouchesEnabled(bool on) { touchesEnabled_ = on; }
  bool touchesEnabled() const { return touchesEnabled_; }
  std::size_t activeTouchCount() const { return touches_.size(); }

  // Called by a node's destructor.
  void forgetNode(const Node* node);

 private:
  template <typename L>
  struct Entry {
    std::shared_ptr<L> listener;
    Node* node;    // null for a fixed priority
    int priority;  // fixed priority
  };
  struct ActiveTouch {
    Touch touch;
    std::vector<Entry<TouchListener>> claimedBy;
  };

  // Lists kept from event to event so that dispatching allocates nothing
  // once they have grown; one per nesting depth (a handler may dispatch).
  template <typename L>
  struct ListPool {
    std::deque<std::vector<Entry<L>>> lists;  // a deque: growing keeps the lists leased
    std::size_t depth = 0;
    // The scratch lists ordered() sorts in.
    std::vector<Entry<L>> before, byNode, after;
  };
  // A pool's list for one dispatch, emptied, given back on destruction.
  template <typename L>
  class Lease {
   public:
    explicit Lease(ListPool<L>& pool) : pool_(pool) {
      if (pool.lists.size() <= pool.depth) pool.lists.resize(pool.depth + 1);
      list_ = &pool.lists[pool.depth++];
      list_->clear();
    }
    ~Lease() {
      list_->clear();  // lets go of the listeners
      --pool_.depth;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<Entry<L>>& list() { return *list_; }

   private:
    ListPool<L>& pool_;
    std::vector<Entry<L>>* list_;
  };

  // The live entries in the order they hear events, into `out`.
  template <typename L>
  void ordered(const std::vector<Entry<L>>& entries, ListPool<L>& pool, std::vector<Entry<L>>& out);
  template <typename L>
  static bool live(const Entry<L>& e);
  void finishTouch(int id, Vec2 location, bool cancelled);

  std::vector<Entry<TouchListener>> touchListeners_;
  std::vector<Entry<KeyListener>> keyListeners_;
  std::unordered_map<int, ActiveTouch> touches_;
  bool touchesEnabled_ = true;
  ListPool<TouchListener> touchPool_;
  ListPool<KeyListener> keyPool_;
  // Drawing ranks of the nodes under the listeners' roots, by node.
  std::vector<std::pair<const Node*, std::size_t>> ranks_;
  std::vector<Node*> roots_;
};

}  // namespace engine
