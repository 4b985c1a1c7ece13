#pragma once
// Something that changes a node over time. The scheduler starts an action on
// its target, steps it each frame while the target is on stage and stops it
// when it is done or when the target is cleaned up.
#include <memory>

namespace engine {

class Node;

class Action {
 public:
  virtual ~Action() = default;

  virtual void start(Node* target) { target_ = target; }
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  // Unbinds the target; a stopped action may be started again.
  virtual void stop() { target_ = nullptr; }

  Node* target() const { return target_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;

 private:
  int tag_ = -1;
};

using ActionPtr = std::shared_ptr<Action>;

}  // namespace engine
