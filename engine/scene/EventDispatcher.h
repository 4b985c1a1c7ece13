#pragma once
// Hands touches and keys to listeners. A listener bound to a node (scene-graph
// priority) hears events only while its node is on stage and not paused, and front-most
// nodes (drawn last) hear them first. A listener with a fixed priority hears
// them before all node listeners when negative, after them otherwise, lower
// values first.
#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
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

  template <typename L>
  std::vector<Entry<L>> ordered(const std::vector<Entry<L>>& entries);
  template <typename L>
  static bool live(const Entry<L>& e);
  void finishTouch(int id, Vec2 location, bool cancelled);

  std::vector<Entry<TouchListener>> touchListeners_;
  std::vector<Entry<KeyListener>> keyListeners_;
  std::unordered_map<int, ActiveTouch> touches_;
  bool touchesEnabled_ = true;
};

}  // namespace engine
