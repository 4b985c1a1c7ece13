#pragma once
// The red locker: the locker's places in a scroll view and the bag's in a
// row below, and "Finish". A touch selects a slot; a touch on another slot,
// of either list, swaps the two (an empty slot too, which is how an item
// moves into a free place). "Finish" (or the back key) drops the gaps and
// hands the lists and the swords back through onFinish.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Event.h"
#include "game/gui/windows/GameGuiInterface.h"

class PlayerItem;
class PlayerSword;

namespace engine {
class Button;
class ImageView;
class Layout;
class ScrollView;
}  // namespace engine

namespace vexlo {
class ButtonVexlo;
class TextVexlo;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class GameGuiLocker : public GameGuiInterface {
 public:
  struct ItemData {
    virtual ~ItemData() = default;
    std::string iconName;
    PlayerItem* item = nullptr;
  };
  struct SwordDara {
    virtual ~SwordDara() = default;
    std::string name;
    PlayerSword* sword = nullptr;
  };
  // An empty slot is an empty pointer.
  using ItemList = std::vector<std::unique_ptr<ItemData>>;
  using SwordList = std::vector<std::unique_ptr<SwordDara>>;

  static std::shared_ptr<GameGuiLocker> create();
  ~GameGuiLocker() override;

  void init() override;
  // Runs the finish function while the back key asked for it.
  void update(float dt) override;
  void putItemsTab();
  void putFinishButton();
  void refreshIcons();

  // What a touch on a slot does.
  void touchLockerSlot(int index) { touchSlot(true, index); }
  void touchBagSlot(int index) { touchSlot(false, index); }
  void finish();

  int getSelectedLockerSlot() const { return selectedLocker; }
  int getSelectedBagSlot() const { return selectedBag; }
  engine::Button* getLockerSlot(int index) const;
  engine::Button* getBagSlot(int index) const;
  engine::ImageView* getLockerIcon(int index) const;
  engine::ImageView* getBagIcon(int index) const;
  engine::Button* getFinishButton() const;

  ItemList locker;
  ItemList bag;
  int lockerCapacity = 40;
  int bagCapacity = 5;
  std::unique_ptr<SwordDara> sword;
  SwordList swords;
  int selectedSword = 0;
  // The locker list, the bag list, the equipped sword and the other swords.
  Event<void(ItemList&, ItemList&, std::unique_ptr<SwordDara>&, SwordList&)> onFinish;

 private:
  using GameGuiInterface::GameGuiInterface;

  struct Slot {
    std::shared_ptr<engine::Button> button;
    std::shared_ptr<engine::ImageView> icon;
  };
  std::shared_ptr<engine::Button> makeSlot(bool inLocker, int index, std::vector<Slot>& slots);
  void touchSlot(bool inLocker, int index);
  void markSelected(bool inLocker, int index, bool on);

  int selectedLocker = -1;
  int selectedBag = -1;
  std::shared_ptr<engine::Layout> panel;
  std::shared_ptr<TextVexlo> title;
  std::vector<Slot> lockerSlots;
  std::vector<Slot> bagSlots;
  std::shared_ptr<ButtonVexlo> finishButton;
  std::shared_ptr<void> backKeyToken;
  std::function<void()> finishFunction;
  bool finishRequested = false;
  // The lists are handed back once: the manager rebuilds the inventory from
  // them, and a second time would buy the new entries again.
  bool finished = false;
};

struct LockerItemData : GameGuiLocker::ItemData {};
struct LockerSwordData : GameGuiLocker::SwordDara {};

}  // namespace vexlo::plugin_Morvalen
