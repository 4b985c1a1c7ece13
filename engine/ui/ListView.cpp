/*
 * Keeps an ordered vector of items beside the inner container's children and places them itself,
 * with one gap and one gravity for the whole list. Inserting and removing update both sides, shift
 * the selected index and lay out again. Taps arrive two ways: through interceptTouch() when a
 * widget inside the list has the touch, and through the onTouch methods when the list has it. Both
 * end in select() unless dragged_ says the touch scrolled.
 */
#include "engine/ui/ListView.h"

#include <cmath>

namespace engine {

ListView::ListView() = default;

std::shared_ptr<ListView> ListView::create(Direction direction) {
  auto l = std::make_shared<ListView>();
  // A list runs along one axis, so Both falls back to Vertical.
  l->setDirection(direction == Direction::Both ? Direction::Vertical : direction);
  return l;
}

void ListView::pushBackItem(std::shared_ptr<Widget> item) {
  insertItem(std::move(item), items_.size());
}

void ListView::insertItem(std::shared_ptr<Widget> item, std::size_t index) {
  if (!item) return;
  index = std::min(index, items_.size());
  // The item is copied here and moved into the vector next, so the container and items_ share
  // ownership. Being in the inner container also keeps adoptStrays() from picking it up again.
  addContent(item);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  // Keeps the selection on the same item: with 2 selected, inserting at 1 makes it 3, while
  // inserting at 3 leaves it. No selection (-1) is below any index and stays.
  if (selected_ >= static_cast<int>(index)) ++selected_;
  doLayout();
}

void ListView::removeItem(std::size_t index) {
  if (index >= items_.size()) return;
  items_[index]->removeFromParent();
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  // Removing the selected item clears the selection without calling the callback; removing an
  // earlier one moves the index down by one.
  if (selected_ == static_cast<int>(index))
    selected_ = -1;
  else if (selected_ > static_cast<int>(index))
    --selected_;
  doLayout();
}

void ListView::removeAllItems() {
  for (auto& item : items_) item->removeFromParent();
  items_.clear();
  selected_ = -1;
  doLayout();
}

int ListView::indexOf(const Node* node) const {
  // Climbs from the node towards the root, so a touch on something nested in an item still finds
  // that item. A null node gives -1.
  for (; node; node = node->parent())
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == node) return static_cast<int>(i);
  return -1;
}

void ListView::adopt(std::shared_ptr<Node> node, int localOrder) {
  if (auto widget = std::dynamic_pointer_cast<Widget>(node)) {
    insertItem(std::move(widget), items_.size());
  } else {
    ScrollView::adopt(std::move(node), localOrder);
  }
}

void ListView::doLayout() {
  adoptStrays();
  const bool vertical = direction() != Direction::Horizontal;
  const Size view = contentSize();
  // How long the run of items is, to size the inner container first.
  float length = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Widget& w = *items_[i];
    length += vertical ? w.contentSize().height * std::fabs(w.scaleY())
                       : w.contentSize().width * std::fabs(w.scaleX());
    if (i > 0) length += gap_;
  }
  setInnerContainerSize(vertical ? Size(view.width, length) : Size(length, view.height));
  // Read back because the container is never smaller than the view: three items of 40 with gaps of
  // 10 need 140, but in a view of 200 the first one starts at 200, at the top edge.
  const Size area = innerContainerSize();
  float cursor = vertical ? area.height : 0.0f;
  for (const auto& item : items_) {
    Widget& w = *item;
    const Size cs{w.contentSize().width * std::fabs(w.scaleX()),
                  w.contentSize().height * std::fabs(w.scaleY())};
    const Vec2 ap = w.anchorPoint();
    Vec2 p;
    if (vertical) {
      switch (gravity_) {
        case Gravity::Right:
          p.x = area.width - (1 - ap.x) * cs.width;
          break;
        case Gravity::CenterHorizontal:
          p.x = (area.width - cs.width) * 0.5f + ap.x * cs.width;
          break;
        default:
          p.x = ap.x * cs.width;
          break;
      }
      p.y = cursor - (1 - ap.y) * cs.height;
      cursor -= cs.height + gap_;
    } else {
      p.x = cursor + ap.x * cs.width;
      switch (gravity_) {
        case Gravity::Bottom:
          p.y = ap.y * cs.height;
          break;
        case Gravity::CenterVertical:
          p.y = (area.height - cs.height) * 0.5f + ap.y * cs.height;
          break;
        default:
          p.y = area.height - (1 - ap.y) * cs.height;
          break;
      }
      cursor += cs.width + gap_;
    }
    w.setPosition(p);
  }
}

void ListView::interceptTouch(TouchPhase phase, Widget& sender, const Touch& touch) {
  ScrollView::interceptTouch(phase, sender, touch);
  if (phase == TouchPhase::Began) dragged_ = false;
  if (phase == TouchPhase::Moved && isDragging()) dragged_ = true;
  // The base class has already cleared isDragging() by the time of Ended, so dragged_ has to
  // remember the drag. A release outside the sender selects nothing either.
  if (phase != TouchPhase::Ended || dragged_ || !sender.hitTest(touch.location)) return;
  select(indexOf(&sender));
}

bool ListView::onTouchBegan(const Touch& touch) {
  dragged_ = false;
  return ScrollView::onTouchBegan(touch);
}

void ListView::onTouchMoved(const Touch& touch) {
  ScrollView::onTouchMoved(touch);
  if (isDragging()) dragged_ = true;
}

void ListView::onTouchEnded(const Touch& touch) {
  ScrollView::onTouchEnded(touch);
  if (dragged_ || !hitTest(touch.location)) return;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->isShownOnScreen() && items_[i]->hitTest(touch.location)) {
      select(static_cast<int>(i));
      return;
    }
  }
}

void ListView::select(int index) {
  if (index < 0) return;
  // Stored before the call, so the callback reads the new index. Tapping the selected item again
  // calls it again.
  selected_ = index;
  if (onSelect_) onSelect_(*this, index);
}

}  // namespace engine
