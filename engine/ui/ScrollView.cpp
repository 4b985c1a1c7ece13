/*
 * Scrolls by moving one inner Layout behind a clipping view. Touches on the view and touches
 * intercepted from widgets inside it feed the same dragBegan(), dragMoved() and dragEnded(). While
 * a finger is down, update() measures its speed; after release, it runs the coast or glide chosen
 * in autoScroll_. Movement passes through moveTo(), which reports it to the callback, except when
 * setContentSize() repositions the container. At rest, x and y lie between minPosition() and 0.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kBounceSeconds = 0.3f;   // springing back after a pull past an end
constexpr float kCoastDecay = 4.0f;      // 1/s: a flick loses ~98% of its speed per second
constexpr float kMinCoastSpeed = 15.0f;  // units/s below which coasting stops
constexpr float kOverscrollResistance = 0.5f;

// Fast at first and slow at the end: at half the time, 1 - 0.125 = 0.875 of the way is done.
float easeOut(float t) {
  return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
}

}  // namespace

ScrollView::ScrollView() : inner_(Layout::create()) {
  setTouchEnabled(true);
  setClippingEnabled(true);
  // The one child that belongs to the view itself; adoptStrays() moves the others into it.
  addChild(inner_);
}

std::shared_ptr<ScrollView> ScrollView::create(Direction direction) {
  auto s = std::make_shared<ScrollView>();
  s->setDirection(direction);
  return s;
}

void ScrollView::onStageEnter() {
  Layout::onStageEnter();
  startUpdates();
}

void ScrollView::addContent(std::shared_ptr<Node> node, int localOrder) {
  inner_->addChild(std::move(node), localOrder);
}

void ScrollView::adopt(std::shared_ptr<Node> node, int localOrder) {
  addContent(std::move(node), localOrder);
}

void ScrollView::adoptStrays() {
  if (children().size() <= 1) return;
  std::vector<std::shared_ptr<Node>> strays;
  // Collected first because adopting a node changes children() during the walk.
  for (const auto& child : children())
    if (child != inner_) strays.push_back(child);
  // In a list, adopting one node lays out again and may adopt the rest from inside this loop, so
  // the parent is checked anew for each node.
  for (auto& node : strays)
    if (node->parent() == this) adopt(node, node->localOrder());
}

void ScrollView::doLayout() {
  adoptStrays();
  inner_->doLayout();
}

void ScrollView::setContentSize(Size size) {
  const Size innerNow = inner_->contentSize();
  const float oldHeight = contentSize().height;
  // The old height is read before this and clamp() needs the new one after it. A view growing from
  // 100 to 150 over content of 300 moves y from -200 to -150, so the top edges still meet.
  Layout::setContentSize(size);
  // The content stays fastened to the view's top edge.
  Vec2 p = inner_->position();
  p.y += size.height - oldHeight;
  inner_->setContentSize({std::max(innerNow.width, size.width), std::max(innerNow.height, size.height)});
  inner_->setPosition(clamp(p));
}

void ScrollView::setInnerContainerSize(Size size) {
  const Size view = contentSize();
  const Size old = inner_->contentSize();
  const Size next{std::max(size.width, view.width), std::max(size.height, view.height)};
  if (next == old) return;  // lists re-apply their size every frame; a pull past an end must survive that
  inner_->setContentSize(next);
  Vec2 p = inner_->position();
  // Growing from 300 to 400 in a view of 100 takes y from -200 to -300, and the new room appears
  // at the bottom.
  p.y -= next.height - old.height;  // keep what is at the top where it is
  moveTo(clamp(p));
}

Vec2 ScrollView::minPosition() const {
  const Size view = contentSize();
  const Size in = inner_->contentSize();
  // For a view of 100 and content of 300 the lowest y is -200, which shows the top; 0 shows the
  // bottom. Content that fits gives 0 and cannot move.
  return {std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height)};
}

Vec2 ScrollView::clamp(Vec2 p) const {
  const Vec2 lo = minPosition();
  return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

Vec2 ScrollView::along(Vec2 v) const {
  if (direction_ == Direction::Vertical) v.x = 0;
  if (direction_ == Direction::Horizontal) v.y = 0;
  return v;
}

void ScrollView::moveTo(Vec2 p) {
  if (p == inner_->position()) return;
  inner_->setPosition(p);
  if (onScroll_) onScroll_(*this);
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
  // A glide or coast still running would otherwise move the content away again on the next update.
  autoScroll_ = AutoScroll::None;
  moveTo(clamp(position));
}

void ScrollView::jumpToTop() {
  setInnerContainerPosition({inner_->position().x, minPosition().y});
}
void ScrollView::jumpToBottom() {
  setInnerContainerPosition({inner_->position().x, 0.0f});
}
void ScrollView::jumpToLeft() {
  setInnerContainerPosition({0.0f, inner_->position().y});
}
void ScrollView::jumpToRight() {
  setInnerContainerPosition({minPosition().x, inner_->position().y});
}

void ScrollView::scrollTo(Vec2 position, float seconds) {
  // Jumping at once here also keeps glideDuration_ above zero for the division in update().
  if (seconds <= 0) {
    setInnerContainerPosition(position);
    return;
  }
  autoScroll_ = AutoScroll::Glide;
  glideFrom_ = inner_->position();
  glideTo_ = clamp(position);
  glideTime_ = 0;
  glideDuration_ = seconds;
}

// --- Dragging -------------------------------------------------------------------

void ScrollView::dragBegan(const Touch& touch) {
  tracking_ = true;
  dragging_ = false;
  dragStart_ = touch.location;
  frameMove_ = {};
  velocity_ = {};
  sinceMove_ = 0;
  autoScroll_ = AutoScroll::None;  // a finger stops the content
}

bool ScrollView::dragMoved(const Touch& touch) {
  if (!tracking_) return false;
  if (!dragging_) {
    // Measured from where the touch began and along the scrolling axes: in a vertical view a move
    // of (10, 4) counts as 4 and is not yet a drag.
    if (along(touch.location - dragStart_).length() < kDragThreshold) return false;
    dragging_ = true;
  }
  const Vec2 delta = along(touch.location - touch.previous);
  // Several moves may arrive between two updates, so they add up until update() turns them into a
  // speed.
  frameMove_ += delta;
  const Vec2 current = inner_->position();
  Vec2 next = current + delta;
  if (bounce_) {
    // Past an end the content follows the finger at half speed.
    const Vec2 inside = clamp(next);
    // Resistance starts once the content is already past the end: at y = 10 a further 8 leads to
    // 14, while the step that crosses the end counts in full.
    if (inside.x != next.x && clamp(current).x != current.x)
      next.x = current.x + delta.x * kOverscrollResistance;
    if (inside.y != next.y && clamp(current).y != current.y)
      next.y = current.y + delta.y * kOverscrollResistance;
    const Size view = contentSize();
    const Vec2 lo = minPosition();
    // A pull can go at most half the view's size past either end.
    next.x = std::clamp(next.x, lo.x - view.width * 0.5f, view.width * 0.5f);
    next.y = std::clamp(next.y, lo.y - view.height * 0.5f, view.height * 0.5f);
  } else {
    next = clamp(next);
  }
  moveTo(next);
  return true;
}

void ScrollView::dragEnded() {
  if (!tracking_) return;
  tracking_ = false;
  // Kept because dragging_ is cleared before the flick test, and a press that never became a drag
  // must not coast.
  const bool wasDragging = dragging_;
  dragging_ = false;
  // Springing back comes first, so a flick released past an end does not coast.
  if (outOfBounds()) {
    scrollTo(clamp(inner_->position()), kBounceSeconds);
    return;
  }
  // A finger that rested before lifting leaves no flick.
  if (wasDragging && inertia_ && sinceMove_ < 0.1f && velocity_.length() > kMinCoastSpeed)
    autoScroll_ = AutoScroll::Coast;
}

bool ScrollView::onTouchBegan(const Touch& touch) {
  Layout::onTouchBegan(touch);
  dragBegan(touch);
  return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
  Layout::onTouchMoved(touch);
  if (dragMoved(touch)) cancelPress();  // a drag is not a click on the view
}

void ScrollView::onTouchEnded(const Touch& touch) {
  Layout::onTouchEnded(touch);
  dragEnded();
}

void ScrollView::onTouchCancelled(const Touch& touch) {
  Layout::onTouchCancelled(touch);
  dragEnded();
}

void ScrollView::interceptTouch(TouchPhase phase, Widget& sender, const Touch& touch) {
  // A touch already being tracked is let through even if the view is disabled meanwhile; otherwise
  // tracking_ would stay set and update() would hold back all coasting and gliding.
  if ((!isTouchEnabled() || !isEnabled()) && !tracking_)
    return;  // a view that takes no touches does not scroll
  switch (phase) {
    case TouchPhase::Began:
      dragBegan(touch);
      break;
    case TouchPhase::Moved:
      if (dragMoved(touch)) sender.cancelPress();
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      dragEnded();
      break;
  }
}

// --- Motion ---------------------------------------------------------------------

void ScrollView::update(float dt) {
  Layout::update(dt);
  if (dt <= 0) return;
  if (tracking_) {
    if (frameMove_ != Vec2{}) {
      // Blends 70% of the newest speed with 30% of the old to even out jumps: 10 units in 0.02 s
      // from rest give 350, and the same again gives 455.
      velocity_ = velocity_ * 0.3f + (frameMove_ / dt) * 0.7f;
      sinceMove_ = 0;
    } else {
      // The speed is left as it was; dragEnded() uses this time to tell a resting finger from a
      // flick.
      sinceMove_ += dt;
    }
    frameMove_ = {};
    return;
  }
  switch (autoScroll_) {
    case AutoScroll::None:
      return;
    case AutoScroll::Glide: {
      glideTime_ += dt;
      // Capped at 1 so a long frame ends the glide at its target instead of beyond it.
      const float t = std::min(1.0f, glideTime_ / glideDuration_);
      moveTo(glideFrom_ + (glideTo_ - glideFrom_) * easeOut(t));
      if (t >= 1.0f) autoScroll_ = AutoScroll::None;
      return;
    }
    case AutoScroll::Coast: {
      const Vec2 p = inner_->position() + along(velocity_) * dt;
      // The exponential makes the loss depend on time passed, not on the number of frames: 0.25 s
      // leaves about 37% of the speed.
      velocity_ *= std::exp(-kCoastDecay * dt);
      const Vec2 inside = clamp(p);
      if (inside != p) {
        if (bounce_) {
          // Has to come before scrollTo(), which takes the current position as the start of the
          // spring back.
          moveTo(p);
          scrollTo(inside, kBounceSeconds);
        } else {
          moveTo(inside);
          autoScroll_ = AutoScroll::None;
        }
        return;
      }
      moveTo(p);
      if (velocity_.length() < kMinCoastSpeed) autoScroll_ = AutoScroll::None;
      return;
    }
  }
}

}  // namespace engine
