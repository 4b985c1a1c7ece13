#pragma once
// A scroll view of items one after the other: top down (vertical) or left to
// right (horizontal), with a gap between them and a gravity across the list.
// The inner container grows to hold every item. A tap on an item (a release
// without a drag) selects it. Widgets added to the list with addChild
// become items at the end.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class ListView : public ScrollView {
 public:
  ListView();
  static std::shared_ptr<ListView> create(Direction direction = Direction::Vertical);

  void pushBackItem(std::shared_ptr<Widget> item);
  void insertItem(std::shared_ptr<Widget> item, std::size_t index);
  void removeItem(std::size_t index);
  void removeAllItems();
  const std::vector<std::shared_ptr<Widget>>& items() const { return items_; }
  Widget* item(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
  // The item holding `node` (the node itself or one of its ancestors); -1 if none.
  int indexOf(const Node* node) const;

  void setItemsMargin(float gap) { gap_ = gap; }
  float itemsMargin() const { return gap_; }
  // Across the list: Left / CenterHorizontal / Right for a vertical list,
  // Top / CenterVertical / Bottom for a horizontal one.
  void setItemGravity(Gravity gravity) { gravity_ = gravity; }
  Gravity itemGravity() const { return gravity_; }

  int selectedIndex() const { return selected_; }
  void setSelectCallback(std::function<void(ListView&, int index)> callback) {
    onSelect_ = std::move(callback);
  }

  void doLayout() override;

 protected:
  void adopt(std::shared_ptr<Node> node, int localOrder) override;
  void interceptTouch(TouchPhase phase, Widget& sender, const Touch& touch) override;
  // Items that take no touches themselves are selected through the list's own.
  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;

 private:
  void select(int index);

  std::vector<std::shared_ptr<Widget>> items_;
  float gap_ = 0.0f;
  Gravity gravity_ = Gravity::None;
  int selected_ = -1;
  bool dragged_ = false;
  std::function<void(ListView&, int)> onSelect_;
};

}  // namespace engine
