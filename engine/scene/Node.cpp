/*
 * Implements the scene tree: ownership, stage state, transforms, colours and drawing order. A
 * parent owns its children through shared pointers, while a child holds a plain pointer back that
 * is cleared on removal and when the parent dies. Stage changes, clean-up and drawing recurse down
 * the children; world transforms, colour and opacity can also be worked out by walking up the
 * parents. Scheduled work and actions are handed to the shared Scheduler, and inScheduler_ and
 * inDispatcher_ tell whether a node has to be taken out of the shared services.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/actions/Action.h"

namespace engine {

namespace {
// Numbers are unique and rising, so they break ties between siblings of equal order: the later
// arrival is drawn later.
std::uint64_t nextArrival() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// Multiplies two channels as fractions of 255, rounding to nearest: 100 * 130 gives 13127 / 255 =
// 51, where plain division would give 50. A factor of 255 leaves the other value unchanged.
std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
  return static_cast<std::uint8_t>((a * b + 127) / 255);
}
}  // namespace

Node::Node() : arrival_(nextArrival()) {}

// Unfreezing first keeps the global count of frozen nodes right. Children may be held elsewhere
// and live on, so their back pointers are cleared.
Node::~Node() {
  setFrozen(false);
  for (auto& child : children_) child->parent_ = nullptr;
  if (inScheduler_) Scheduler::shared().forget(this);
  if (inDispatcher_) EventDispatcher::shared().forgetNode(this);
}

// --- Tree ---------------------------------------------------------------------

void Node::addChild(std::shared_ptr<Node> child, int localOrder) {
  if (!child || child.get() == this) return;
  // Moves the child out of its old parent without clean-up, so its actions and scheduled calls
  // survive the move. The parameter keeps the child alive while no parent owns it.
  if (child->parent_) child->parent_->removeChild(child.get(), false);
  child->parent_ = this;
  child->localOrder_ = localOrder;
  child->arrival_ = nextArrival();
  Node* added = child.get();
  children_.push_back(std::move(child));
  childrenSorted_ = false;
  if (onStage_ && !added->onStage_) added->onStageEnter();
}

void Node::addChild(std::shared_ptr<Node> child, int localOrder, std::string name) {
  if (child) child->setName(std::move(name));
  addChild(std::move(child), localOrder);
}

void Node::removeChild(Node* child, bool cleanUp) {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) {
      detachChild(i, cleanUp);
      return;
    }
  }
}

void Node::detachChild(std::size_t index, bool cleanUp) {
  std::shared_ptr<Node> child = children_[index];  // alive until we are done
  // The exit hooks and the clean-up run while parent_ is still set, so they can still reach the
  // parent.
  if (child->onStage_) child->onStageExit();
  if (cleanUp) child->cleanUp();
  // The exit hooks may have changed the list; find the child again.
  auto at = std::find(children_.begin(), children_.end(), child);
  if (at != children_.end()) children_.erase(at);
  child->parent_ = nullptr;
}

void Node::removeAllChildren(bool cleanUp) {
  while (!children_.empty()) detachChild(children_.size() - 1, cleanUp);
}

// The parent may hold the last reference, in which case this node is destroyed before the call
// returns; do not touch it afterwards without holding a reference.
void Node::removeFromParent(bool cleanUp) {
  if (parent_) parent_->removeChild(this, cleanUp);
}

Node* Node::childByName(std::string_view name) const {
  for (const auto& child : children_)
    if (child->name_ == name) return child.get();
  return nullptr;
}

Node* Node::childByTag(int tag) const {
  for (const auto& child : children_)
    if (child->tag_ == tag) return child.get();
  return nullptr;
}

// Takes a new arrival number even when the order stays the same, which moves the node in front of
// its siblings of equal order.
void Node::setLocalOrder(int order) {
  localOrder_ = order;
  arrival_ = nextArrival();
  if (parent_) parent_->childrenSorted_ = false;
}

void Node::sortChildren() {
  if (childrenSorted_) return;
  // std::sort is not stable, but no two arrival numbers are equal, so the result is fully
  // determined. Orders 0, -1, 0 arriving as 1, 2, 3 sort to arrivals 2, 1, 3.
  std::sort(children_.begin(), children_.end(), [](const auto& l, const auto& r) {
    return l->localOrder_ != r->localOrder_ ? l->localOrder_ < r->localOrder_ : l->arrival_ < r->arrival_;
  });
  childrenSorted_ = true;
}

// --- Geometry -----------------------------------------------------------------

void Node::setPosition(Vec2 p) {
  position_ = p;
  markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
  anchor_ = anchor;
  markTransformDirty();
}

void Node::setContentSize(Size size) {
  size_ = size;
  markTransformDirty();
}

void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  rotationX_ = rotationY_ = degrees;
  markTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
  rotationX_ = degrees;
  markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
  rotationY_ = degrees;
  markTransformDirty();
}

// --- Colour -------------------------------------------------------------------

Color3B Node::cascadedColor() const {
  Color3B c = color_;
  // Stops at the first ancestor that does not cascade; neither it nor those above it tint this
  // node.
  for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_)
    c = {mul(c.r, p->color_.r), mul(c.g, p->color_.g), mul(c.b, p->color_.b)};
  return c;
}

// Gives the opacity that visit() passes to draw() when drawing starts at the root with 1. A node
// at 128 under a cascading parent at 128 shows at about 0.25.
float Node::displayedOpacity() const {
  float o = opacity_ / 255.0f;
  for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o *= p->opacity_ / 255.0f;
  return o;
}

// --- Transforms ---------------------------------------------------------------

const Affine& Node::localTransform() const {
  if (!transformDirty_) return local_;
  // Clockwise degrees in a y-up space are negative mathematical angles.
  constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
  const float rx = -rotationX_ * kRadians;
  const float ry = -rotationY_ * kRadians;
  Affine t;
  // rotationY_ turns the x axis and rotationX_ the y axis; equal angles make a pure rotation,
  // different ones a skew. At 90 degrees and scale 1, a is 0 and b is -1, so the x axis points
  // down, which is clockwise.
  t.a = std::cos(ry) * scaleX_;
  t.b = std::sin(ry) * scaleX_;
  t.c = -std::sin(rx) * scaleY_;
  t.d = std::cos(rx) * scaleY_;
  const Vec2 pivot = anchorInPoints();
  // Shifts the result so that the anchor lands on position_. With pivot (50, 25), scale 2 and
  // position (200, 100), the offset is (100, 50), and the pivot maps back to (200, 100).
  t.tx = position_.x - (t.a * pivot.x + t.c * pivot.y);
  t.ty = position_.y - (t.b * pivot.x + t.d * pivot.y);
  local_ = t;
  transformDirty_ = false;
  return local_;
}

Affine Node::worldTransform() const {
  Affine m = localTransform();
  for (const Node* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Rect Node::boundsInParent() const {
  return transformRect(Rect({0, 0}, size_), localTransform());
}

// --- Stage --------------------------------------------------------------------

void Node::onStageEnter() {
  // Set before the children enter, so a child added by a hook enters at once through addChild(),
  // and the onStage_ test below keeps it from entering twice. Indexing and the copied pointer
  // allow hooks to change the list during the loop.
  onStage_ = true;
  paused_ = false;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    std::shared_ptr<Node> child = children_[i];
    if (!child->onStage_) child->onStageEnter();
  }
}

// Mirrors entering: children leave first, while this node still counts as on stage. Pausing also
// silences bound listeners.
void Node::onStageExit() {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    std::shared_ptr<Node> child = children_[i];
    if (child->onStage_) child->onStageExit();
  }
  onStage_ = false;
  paused_ = true;
}

// Drops actions and scheduled calls for the whole subtree. Listeners stay registered and are
// merely silent while their node is off stage.
void Node::cleanUp() {
  if (inScheduler_) {
    Scheduler::shared().removeActions(this);
    Scheduler::shared().removeScheduled(this);
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    std::shared_ptr<Node> child = children_[i];
    child->cleanUp();
  }
}

// --- Scheduling ---------------------------------------------------------------

void Node::startUpdates(int priority) {
  Scheduler::shared().addUpdate(this, priority);
}

void Node::stopUpdates() {
  if (inScheduler_) Scheduler::shared().removeUpdate(this);
}

void Node::update(float) {}

void Node::callAfter(float delay, std::function<void(float)> fn, std::string key) {
  Scheduler::shared().addCall(this, delay, 0.0f, false, std::move(fn), std::move(key));
}

void Node::callEvery(float interval, std::function<void(float)> fn, std::string key) {
  // The interval is passed as the first delay too, so the first call waits one interval instead of
  // coming at once.
  Scheduler::shared().addCall(this, interval, interval, true, std::move(fn), std::move(key));
}

void Node::cancelCall(std::string_view key) {
  if (inScheduler_) Scheduler::shared().removeCall(this, key);
}

void Node::cancelScheduled() {
  if (inScheduler_) Scheduler::shared().removeScheduled(this);
}

namespace {
// Nodes frozen now; while none is, nothing walks up the tree to look.
int gFrozenNodes = 0;
}  // namespace

void Node::setFrozen(bool frozen) {
  // Repeated calls with the same value must not count twice, or the shortcut in isFrozenInTree()
  // would go wrong.
  if (frozen == frozen_) return;
  frozen_ = frozen;
  gFrozenNodes += frozen ? 1 : -1;
}

bool Node::isFrozenInTree() const {
  if (gFrozenNodes == 0) return false;
  for (const Node* n = this; n; n = n->parent_)
    if (n->frozen_) return true;
  return false;
}

// Affects this node alone, not its children, and entering the stage resets it.
void Node::pauseScheduled() {
  paused_ = true;
}

void Node::resumeScheduled() {
  paused_ = false;
}

// --- Actions ------------------------------------------------------------------

Action* Node::startAction(std::shared_ptr<Action> action) {
  // Taken before the move empties the shared pointer. The returned pointer does not own the
  // action.
  Action* raw = action.get();
  Scheduler::shared().addAction(this, std::move(action));
  return raw;
}

void Node::stopAction(const Action* action) {
  if (inScheduler_) Scheduler::shared().removeAction(this, action);
}

void Node::stopActionsByTag(int tag) {
  if (inScheduler_) Scheduler::shared().removeActionsByTag(this, tag);
}

void Node::stopActions() {
  if (inScheduler_) Scheduler::shared().removeActions(this);
}

Action* Node::actionByTag(int tag) const {
  return inScheduler_ ? Scheduler::shared().actionByTag(this, tag) : nullptr;
}

std::size_t Node::runningActionCount() const {
  return inScheduler_ ? Scheduler::shared().actionCount(this) : 0;
}

// --- Drawing ------------------------------------------------------------------

void Node::draw(Renderer&, const Affine&, float) {}

// A hidden node hides its whole subtree, since the children are reached only from here.
void Node::visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity) {
  if (!visible_) return;
  visitContent(renderer, parentWorld * localTransform(), parentOpacity * (opacity_ / 255.0f));
}

void Node::visitContent(Renderer& renderer, const Affine& world, float opacity) {
  sortChildren();
  // Without cascading, children start again at full opacity, which cuts off this node's opacity
  // and that of its ancestors too.
  const float childOpacity = cascadeOpacity_ ? opacity : 1.0f;
  std::size_t i = 0;
  // Children of negative order are drawn behind the node, the rest in front; the split relies on
  // the sort above. Keep it in step with the dispatcher's ranking.
  for (; i < children_.size() && children_[i]->localOrder_ < 0; ++i)
    children_[i]->visit(renderer, world, childOpacity);
  draw(renderer, world, opacity);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, childOpacity);
}

}  // namespace engine
