#pragma once
// A node of the scene graph: a transform, a colour, an order among its
// siblings, its children, and what the scheduler runs for it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

class Renderer;
class Action;

class Node : public std::enable_shared_from_this<Node> {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- Tree -----------------------------------------------------------------
  // A child is kept alive by its parent. Adding a child that has a parent
  // moves it. Children added to a node on stage enter the stage at once.
  void addChild(std::shared_ptr<Node> child, int localOrder = 0);
  void addChild(std::shared_ptr<Node> child, int localOrder, std::string name);
  // cleanUp stops the child's actions and scheduled calls (recursively).
  void removeChild(Node* child, bool cleanUp = true);
  void removeAllChildren(bool cleanUp = true);
  void removeFromParent(bool cleanUp = true);
  Node* parent() const { return parent_; }
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  Node* childByName(std::string_view name) const;
  Node* childByTag(int tag) const;

  // Siblings draw in ascending local order; equal orders keep the order in
  // which they were added (a re-ordered node goes last among its equals).
  int localOrder() const { return localOrder_; }
  void setLocalOrder(int order);
  // Sorts the children by drawing order; visit() does this when needed.
  void sortChildren();

  // --- Identity -------------------------------------------------------------
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  void* userData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }

  // --- Geometry -------------------------------------------------------------
  Vec2 position() const { return position_; }
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  // The anchor is a fraction of the content size: (0, 0) bottom-left,
  // (0.5, 0.5) the middle. Position, rotation and scale pivot around it.
  Vec2 anchorPoint() const { return anchor_; }
  void setAnchorPoint(Vec2 anchor);
  Vec2 anchorInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
  Size contentSize() const { return size_; }
  virtual void setContentSize(Size size);
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy);
  void setScaleX(float sx) { setScale(sx, scaleY_); }
  void setScaleY(float sy) { setScale(scaleX_, sy); }
  // Degrees, clockwise. setRotation sets both rotation-skew angles: the x
  // angle turns the node's y axis, the y angle turns its x axis.
  float rotation() const { return rotationX_; }
  void setRotation(float degrees);
  float rotationSkewX() const { return rotationX_; }
  float rotationSkewY() const { return rotationY_; }
  void setRotationSkewX(float degrees);
  void setRotationSkewY(float degrees);
  bool isVisible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }

  // --- Colour ---------------------------------------------------------------
  Color3B color() const { return color_; }
  virtual void setColor(Color3B color) { color_ = color; }
  std::uint8_t opacity() const { return opacity_; }
  virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
  // When cascading, children multiply their own colour / opacity by this
  // node's displayed one.
  bool cascadesColor() const { return cascadeColor_; }
  void setCascadeColor(bool on) { cascadeColor_ = on; }
  bool cascadesOpacity() const { return cascadeOpacity_; }
  void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
  // The colour and opacity after cascading from the parents (opacity 0..1).
  Color3B displayedColor() const {
    // Most parents cascade no colour: the node's own, without a call.
    return parent_ && parent_->cascadeColor_ ? cascadedColor() : color_;
  }
  float displayedOpacity() const;

  // --- Transforms -----------------------------------------------------------
  const Affine& localTransform() const;  // node space -> parent space
  Affine parentToLocalTransform() const { return localTransform().inverse(); }
  Affine worldTransform() const;  // node space -> world (design) space
  Affine worldToLocalTransform() const { return worldTransform().inverse(); }
  Vec2 toNodeSpace(Vec2 world) const { return worldToLocalTransform().apply(world); }
  Vec2 toWorldSpace(Vec2 local) const { return worldTransform().apply(local); }
  // The same, with node points measured from the anchor point.
  Vec2 toAnchorSpace(Vec2 world) const { return toNodeSpace(world) - anchorInPoints(); }
  Vec2 fromAnchorSpace(Vec2 anchored) const { return toWorldSpace(anchored + anchorInPoints()); }
  // The content rectangle's bounds in the parent's space.
  Rect boundsInParent() const;

  // --- Stage ----------------------------------------------------------------
  // A node is on stage while its tree is the running scene (or the scene a
  // transition is leaving). Overrides must call the base first.
  bool isOnStage() const { return onStage_; }
  virtual void onStageEnter();
  virtual void onStageExit();
  // Stops actions and scheduled calls of this node and all below it.
  virtual void cleanUp();

  // --- Scheduling -----------------------------------------------------------
  // update(dt) every frame while on stage; lower priority runs first.
  void startUpdates(int priority = 0);
  void stopUpdates();
  virtual void update(float dt);
  // One call after `delay` seconds (0 = next frame), given that frame's time.
  // A call with a non-empty key replaces an earlier one with the same key.
  void callAfter(float delay, std::function<void(float)> fn, std::string key = {});
  // Repeating calls every `interval` seconds (0 = every frame).
  void callEvery(float interval, std::function<void(float)> fn, std::string key);
  void cancelCall(std::string_view key);
  // Removes updates and calls, not actions.
  void cancelScheduled();
  // Held while off stage; resumed when the node comes back.
  void pauseScheduled();
  void resumeScheduled();
  bool isScheduledPaused() const { return paused_; }
  // Frozen: this node and everything below it stand still (no actions,
  // updates or timed calls) and hear no input, until thawed. Nodes added
  // below a frozen one are frozen with it. A paused game freezes its world
  // this way and leaves its pause window running.
  void setFrozen(bool frozen);
  bool isFrozen() const { return frozen_; }
  // This node or one above it is frozen.
  bool isFrozenInTree() const;

  // --- Actions --------------------------------------------------------------
  Action* startAction(std::shared_ptr<Action> action);
  void stopAction(const Action* action);
  void stopActionsByTag(int tag);
  void stopActions();
  Action* actionByTag(int tag) const;
  std::size_t runningActionCount() const;

  // --- Drawing --------------------------------------------------------------
  // Draws this node alone; `world` maps node space to design space and
  // `opacity` (0..1) is the displayed opacity.
  virtual void draw(Renderer& renderer, const Affine& world, float opacity);
  // Skips invisible nodes, then visitContent with the world transform and
  // the displayed opacity.
  void visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity);

 protected:
  // Children with order < 0, then draw(), then the rest. Clipping nodes and
  // the like wrap this.
  virtual void visitContent(Renderer& renderer, const Affine& world, float opacity);

 private:
  friend class Scheduler;
  friend class EventDispatcher;

  void detachChild(std::size_t index, bool cleanUp);
  Color3B cascadedColor() const;  // displayedColor up the cascading parents
  void markTransformDirty() { transformDirty_ = true; }

  Node* parent_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  int localOrder_ = 0;
  std::uint64_t arrival_ = 0;
  bool childrenSorted_ = true;

  std::string name_;
  int tag_ = -1;
  void* userData_ = nullptr;

  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  float rotationX_ = 0.0f, rotationY_ = 0.0f;
  bool visible_ = true;
  mutable Affine local_;
  mutable bool transformDirty_ = true;

  Color3B color_;
  std::uint8_t opacity_ = 255;
  bool cascadeColor_ = false;
  bool cascadeOpacity_ = false;

  bool onStage_ = false;
  bool paused_ = true;         // scheduled work runs only while on stage
  bool inScheduler_ = false;   // something was registered with the scheduler
  bool inDispatcher_ = false;  // a listener is bound to this node
  bool frozen_ = false;
};

}  // namespace engine
