#pragma once
// The base of every UI widget: a node that can take touches. A touch goes to
// the front-most touch-enabled widget under the finger, which swallows it;
// hidden or disabled widgets, and the parts of a widget that a clipping
// container (a scroll view) cuts away, get none.
//
// A press that is released inside the widget is a click. Touch callbacks see
// Began, Moved, then Ended (released inside) or Cancelled (released outside,
// cancelled, or taken over by a scroll view that the finger started to drag).
#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"
#include "engine/ui/LayoutParameter.h"

namespace engine {

class TouchListener;

class Widget : public Node {
 public:
  enum class TouchPhase { Began, Moved, Ended, Cancelled };
  using ClickCallback = std::function<void(Widget&)>;
  using TouchCallback = std::function<void(Widget&, TouchPhase, const Touch&)>;

  Widget();
  ~Widget() override;
  static std::shared_ptr<Widget> create();

  // Off by default for plain widgets, images, texts and layouts; buttons,
  // scroll views and text fields turn it on.
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  // A disabled widget takes no touches; buttons show their disabled look.
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  void setSwallowTouches(bool on);
  bool swallowsTouches() const { return swallow_; }
  // Whether containers above (scroll views) hear about this widget's touches,
  // so a drag that starts on a button still scrolls. On by default.
  void setPropagateTouches(bool on) { propagate_ = on; }
  bool propagatesTouches() const { return propagate_; }

  void setClickCallback(ClickCallback callback) { click_ = std::move(callback); }
  void setTouchCallback(TouchCallback callback) { touch_ = std::move(callback); }
  // Pressed with the finger still inside.
  bool isHighlighted() const { return highlighted_; }

  // The world point lies in this widget's content rectangle and inside every
  // clipping container above it.
  bool hitTest(Vec2 world) const;
  // Visible, and so is every ancestor.
  bool isShownOnScreen() const;

  void setLayoutParameter(const LayoutParameter& parameter) { layout_ = parameter; }
  const LayoutParameter& layoutParameter() const { return layout_; }
  void setMargin(const Margin& margin) { layout_.margin = margin; }
  void setGravity(Gravity gravity) { layout_.gravity = gravity; }

  // Ends the press in progress without a click; the widget's callback sees
  // Cancelled and nothing more of that touch.
  void cancelPress();

  void onStageEnter() override;
  void onStageExit() override;

  // Containers: whether this widget cuts its children to its own rectangle.
  virtual bool clipsChildren() const { return false; }
  // Containers: puts children in place (layouts do it before drawing and
  // before a touch is tested against them).
  virtual void doLayout() {}

 protected:
  // The widget's own handling; the defaults track the press and the click.
  virtual bool onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);
  // A container hears of touches on widgets inside it (scroll views).
  virtual void interceptTouch(TouchPhase phase, Widget& sender, const Touch& touch);
  virtual void onHighlightChanged(bool highlighted);
  virtual void onEnabledChanged(bool enabled);

  // Calls the touch callback, and the click callback on Ended.
  void notify(TouchPhase phase, const Touch& touch);
  // Hands a phase to the containers above.
  void propagate(TouchPhase phase, const Touch& touch);
  void setHighlighted(bool on);
  bool isPressed() const { return pressed_; }
  int touchId() const { return touchId_; }

 private:
  void layoutAncestors();

  std::shared_ptr<TouchListener> listener_;
  bool touchEnabled_ = false;
  bool enabled_ = true;
  bool swallow_ = true;
  bool propagate_ = true;
  bool pressed_ = false;      // following a touch that began on us
  bool highlighted_ = false;  // ... and the finger is inside
  bool tracking_ = false;     // a touch began on us and has not ended
  int touchId_ = 0;           // ... this one
  Touch lastTouch_;
  ClickCallback click_;
  TouchCallback touch_;
  LayoutParameter layout_;
};

}  // namespace engine
