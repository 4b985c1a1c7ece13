#pragma once
// A window onto a larger inner container: drag to scroll, vertically,
// horizontally or both; a flick coasts on and slows down; with bounce on, a
// drag may pull past the ends and the content springs back on release. What
// the inner container holds is clipped to the view, and touches outside the
// view do not reach it.
//
// Content goes into the inner container (addContent / innerContainer()),
// whose origin is the content's bottom-left; it is never smaller than the
// view. At first the view shows the content's top-left. Nodes added to the
// view itself with addChild are moved into the inner container before the
// next layout, so they scroll too.
//
// A drag that starts on a button inside the view scrolls once the finger
// has moved a few units; the button's press is then cancelled.
#include <functional>
#include <memory>

#include "engine/ui/Layout.h"

namespace engine {

class ScrollView : public Layout {
 public:
  enum class Direction { Vertical, Horizontal, Both };
  // How far the finger travels before a press becomes a drag.
  static constexpr float kDragThreshold = 6.0f;

  ScrollView();
  static std::shared_ptr<ScrollView> create(Direction direction = Direction::Vertical);

  void setDirection(Direction direction) { direction_ = direction; }
  Direction direction() const { return direction_; }

  Layout& innerContainer() const { return *inner_; }
  void addContent(std::shared_ptr<Node> node, int localOrder = 0);
  void setInnerContainerSize(Size size);
  Size innerContainerSize() const { return inner_->contentSize(); }
  // The inner container's position in the view (its bottom-left corner);
  // setting it clamps to the ends.
  Vec2 innerContainerPosition() const { return inner_->position(); }
  void setInnerContainerPosition(Vec2 position);

  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceEnabled() const { return bounce_; }
  void setInertiaEnabled(bool on) { inertia_ = on; }
  bool isInertiaEnabled() const { return inertia_; }
  bool isDragging() const { return dragging_; }
  // Coasting or springing back.
  bool isAutoScrolling() const { return autoScroll_ != AutoScroll::None; }

  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  // Glides to a position (clamped) over `seconds`, easing out.
  void scrollTo(Vec2 position, float seconds);

  // Called whenever the content moves.
  void setScrollCallback(std::function<void(ScrollView&)> callback) { onScroll_ = std::move(callback); }

  // The inner container carries the layout type.
  void setLayoutType(Type type) override { inner_->setLayoutType(type); }
  Type layoutType() const override { return inner_->layoutType(); }
  void setContentSize(Size size) override;
  void doLayout() override;
  void update(float dt) override;
  void onStageEnter() override;

 protected:
  // Takes a node that was added to the view itself (lists make widgets items).
  virtual void adopt(std::shared_ptr<Node> node, int localOrder);
  void adoptStrays();
  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;
  void interceptTouch(TouchPhase phase, Widget& sender, const Touch& touch) override;

 private:
  enum class AutoScroll { None, Coast, Glide };

  void dragBegan(const Touch& touch);
  // True once the touch is a drag.
  bool dragMoved(const Touch& touch);
  void dragEnded();
  Vec2 minPosition() const;  // the lowest x and y the container may take at rest
  Vec2 clamp(Vec2 p) const;
  Vec2 along(Vec2 v) const;  // v with the axes that do not scroll zeroed
  void moveTo(Vec2 p);
  bool outOfBounds() const { return clamp(inner_->position()) != inner_->position(); }

  std::shared_ptr<Layout> inner_;
  Direction direction_ = Direction::Vertical;
  bool bounce_ = false;
  bool inertia_ = true;

  bool tracking_ = false;  // a touch on the view or on something in it
  bool dragging_ = false;
  Vec2 dragStart_;
  Vec2 frameMove_;  // finger travel since the last update
  Vec2 velocity_;   // units per second, smoothed
  float sinceMove_ = 0.0f;

  AutoScroll autoScroll_ = AutoScroll::None;
  Vec2 glideFrom_, glideTo_;
  float glideTime_ = 0.0f, glideDuration_ = 0.0f;
  std::function<void(ScrollView&)> onScroll_;
};

}  // namespace engine
