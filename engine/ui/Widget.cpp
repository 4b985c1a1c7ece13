/*
 * Turns touches from the dispatcher into highlights, presses and clicks. The listener's began
 * handler hit-tests a touch and records its id; the later handlers let only that touch through to
 * the virtual onTouch methods. Those update the press, tell the widget's own callbacks through
 * notify() and the containers above through propagate(). tracking_ means a touch is being
 * followed, pressed_ that it may still become a click, so a press can be cancelled while the
 * containers go on hearing of the movement.
 */
#include "engine/ui/Widget.h"

#include <vector>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/TouchListener.h"

namespace engine {

Widget::Widget() {
  // A widget fades and tints as one piece with what it holds.
  setCascadeOpacity(true);
  setCascadeColor(true);
  setAnchorPoint({0.5f, 0.5f});
}

Widget::~Widget() {
  // The handlers capture a raw this, so the listener must not stay registered after the widget is
  // gone.
  if (listener_) EventDispatcher::shared().removeListener(listener_.get());
}

std::shared_ptr<Widget> Widget::create() {
  return std::make_shared<Widget>();
}

void Widget::setTouchEnabled(bool on) {
  touchEnabled_ = on;
  if (!on) {
    if (listener_) listener_->setEnabled(false);
    cancelPress();
    tracking_ = false;  // a disabled listener hears nothing more of the touch
    return;
  }
  if (!listener_) {
    listener_ = std::make_shared<TouchListener>();
    listener_->setSwallows(swallow_);
    // The handlers keep the widget alive while they run: a click may remove
    // the window the widget belongs to.
    listener_->onBegan = [this](const Touch& t) {
      // One touch at a time: a second finger finds tracking_ set and is refused.
      if (!touchEnabled_ || !enabled_ || tracking_ || !isShownOnScreen()) return false;
      auto keep = weak_from_this().lock();
      // Layouts place their children lazily, so positions are brought up to date before the hit
      // test relies on them.
      layoutAncestors();
      if (!hitTest(t.location)) return false;
      tracking_ = true;
      touchId_ = t.id;
      lastTouch_ = t;
      if (onTouchBegan(t)) return true;
      tracking_ = false;
      return false;
    };
    listener_->onMoved = [this](const Touch& t) {
      if (!tracking_ || t.id != touchId_) return;
      auto keep = weak_from_this().lock();
      lastTouch_ = t;
      onTouchMoved(t);
    };
    listener_->onEnded = [this](const Touch& t) {
      if (!tracking_ || t.id != touchId_) return;
      auto keep = weak_from_this().lock();
      tracking_ = false;
      onTouchEnded(t);
    };
    listener_->onCancelled = [this](const Touch& t) {
      if (!tracking_ || t.id != touchId_) return;
      auto keep = weak_from_this().lock();
      tracking_ = false;
      onTouchCancelled(t);
    };
  }
  // A dispatcher that was cleared (a director reset) forgot the listener.
  if (!listener_->isRegistered()) EventDispatcher::shared().addTouchListener(listener_, this);
  listener_->setEnabled(true);
}

void Widget::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // tracking_ stays set: the rest of the touch still arrives, but with pressed_ false it cannot
  // click.
  if (!on) cancelPress();
  onEnabledChanged(on);
}

void Widget::setSwallowTouches(bool on) {
  swallow_ = on;
  if (listener_) listener_->setSwallows(on);
}

bool Widget::isShownOnScreen() const {
  for (const Node* n = this; n; n = n->parent())
    if (!n->isVisible()) return false;
  return true;
}

bool Widget::hitTest(Vec2 world) const {
  const Size s = contentSize();
  if (!Rect(0, 0, s.width, s.height).contains(toNodeSpace(world))) return false;
  for (const Node* n = parent(); n; n = n->parent()) {
    const auto* w = dynamic_cast<const Widget*>(n);
    // Only clipping containers limit the area. A list item scrolled out of view may contain the
    // point and still fail here, while a child that sticks out of a plain parent can be hit.
    if (!w || !w->clipsChildren()) continue;
    const Size ws = w->contentSize();
    if (!Rect(0, 0, ws.width, ws.height).contains(w->toNodeSpace(world))) return false;
  }
  return true;
}

void Widget::layoutAncestors() {
  std::vector<Widget*> chain;
  for (Node* n = parent(); n; n = n->parent())
    if (auto* w = dynamic_cast<Widget*>(n)) chain.push_back(w);
  // The chain was gathered from the inside out and is walked in reverse, so an outer layout has
  // placed a container before that container places its own children.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->doLayout();
  doLayout();
}

bool Widget::onTouchBegan(const Touch& touch) {
  pressed_ = true;
  setHighlighted(true);
  notify(TouchPhase::Began, touch);
  propagate(TouchPhase::Began, touch);
  return true;
}

void Widget::onTouchMoved(const Touch& touch) {
  if (pressed_) {
    setHighlighted(hitTest(touch.location));
    notify(TouchPhase::Moved, touch);
  }
  // Outside the pressed_ check, because a container that cancelled the press to start a drag still
  // needs the moves.
  propagate(TouchPhase::Moved, touch);
}

void Widget::onTouchEnded(const Touch& touch) {
  const bool wasPressed = pressed_;
  // Worked out before propagate(), where a container may move its content in response. With
  // pressed_ cleared as well, a cancelPress() from a container does nothing, and the callback gets
  // a single final phase.
  const bool inside = wasPressed && enabled_ && isShownOnScreen() && hitTest(touch.location);
  pressed_ = false;
  setHighlighted(false);
  propagate(TouchPhase::Ended, touch);
  if (wasPressed) notify(inside ? TouchPhase::Ended : TouchPhase::Cancelled, touch);
}

void Widget::onTouchCancelled(const Touch& touch) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  setHighlighted(false);
  propagate(TouchPhase::Cancelled, touch);
  if (wasPressed) notify(TouchPhase::Cancelled, touch);
}

void Widget::cancelPress() {
  if (!pressed_) return;
  // Cleared before the callback, so a nested cancelPress() returns at once. No touch event is at
  // hand here, so the callback gets the last one seen.
  pressed_ = false;
  setHighlighted(false);
  if (touch_) touch_(*this, TouchPhase::Cancelled, lastTouch_);
}

void Widget::onStageEnter() {
  Node::onStageEnter();
  if (touchEnabled_ && listener_ && !listener_->isRegistered())
    EventDispatcher::shared().addTouchListener(listener_, this);
}

void Widget::onStageExit() {
  Node::onStageExit();
  // Off stage the dispatcher stops telling us about the touch we follow.
  cancelPress();
  // Left set, it would make the widget refuse new touches after its return to the stage.
  tracking_ = false;
}

void Widget::interceptTouch(TouchPhase, Widget&, const Touch&) {}

void Widget::onHighlightChanged(bool) {}

void Widget::onEnabledChanged(bool) {}

void Widget::notify(TouchPhase phase, const Touch& touch) {
  if (touch_) touch_(*this, phase, touch);
  // The click comes after the touch callback has seen Ended; a release outside arrives as
  // Cancelled and does not click.
  if (phase == TouchPhase::Ended && click_) click_(*this);
}

void Widget::propagate(TouchPhase phase, const Touch& touch) {
  if (!propagate_) return;
  // Weak pointers, because a handler may remove or free containers further up. Those that are gone
  // by their turn are skipped.
  std::vector<std::weak_ptr<Node>> chain;
  for (Node* n = parent(); n; n = n->parent())
    if (dynamic_cast<Widget*>(n)) chain.push_back(n->weak_from_this());
  for (const auto& weak : chain)
    if (auto node = weak.lock()) static_cast<Widget*>(node.get())->interceptTouch(phase, *this, touch);
}

void Widget::setHighlighted(bool on) {
  // Moves call this repeatedly; only a real change reaches the subclass.
  if (highlighted_ == on) return;
  highlighted_ = on;
  onHighlightChanged(on);
}

}  // namespace engine
