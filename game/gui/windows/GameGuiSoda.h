#pragma once
// The vending machine: a stock of items with their prices, the gold the
// player has, "BUY" and "Finish". It works on copies of the inventory's
// lists; a purchase is an entry marked new, put into the bag while the bag
// has room, else into the locker. "Finish" (or the back key) hands the
// edited lists and the gold left back through onFinish.
#include <memory>
#include <string>
#include <vector>

#include "game/inventory/PlayerItem.h"
#include "game/core/Event.h"
#include "game/gui/windows/GameGuiInterface.h"

namespace engine {
class Button;
class Layout;
class ScrollView;
}  // namespace engine

namespace vexlo {
class ButtonVexlo;
class TextVexlo;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class GameGuiSoda : public GameGuiInterface {
 public:
  // One entry of a list: a stock item, or an item of the bag or the locker.
  struct ItemData {
    virtual ~ItemData() = default;
    std::string iconName;
    std::string name;
    std::string description;
    int price = 0;
    // Bought in this window: no PlayerItem exists for it yet.
    bool isNew = false;
    // The existing item, for the bag's and the locker's entries.
    PlayerItem* item = nullptr;
    PlayerItem::Type type = PlayerItem::kNoItem;
  };
  using ItemList = std::vector<std::unique_ptr<ItemData>>;

  static std::shared_ptr<GameGuiSoda> create();
  ~GameGuiSoda() override;

  void init() override;
  // Counts the gold text towards the gold left; fires onFinish while the
  // back key asked for it.
  void update(float dt) override;

  // What a touch on stock button i does: selects it, or unselects it when it
  // is the selected one.
  void selectStock(int index);
  // What a touch on "BUY" does.
  void buy();
  void finish();

  int getSelected() const { return selected; }
  int getShownGold() const { return shownGold; }
  bool isBuyEnabled() const;
  std::string getMessage() const;
  std::string getDescription() const;
  engine::Button* getStockButton(int index) const;
  engine::Button* getBuyButton() const;
  engine::Button* getFinishButton() const;
  engine::ScrollView* getStockView() const { return stockView.get(); }
  TextVexlo* getGoldText() const { return goldText.get(); }

  std::string coinIcon = "GUI/Symbol/coin.png";
  ItemList stock;
  ItemList locker;
  ItemList bag;
  int lockerCapacity = 40;
  int bagCapacity = 5;
  int gold = 0;
  // The edited locker list, the edited bag list and the gold left.
  Event<void(ItemList&, ItemList&, int)> onFinish;

 private:
  using GameGuiInterface::GameGuiInterface;

  void enableBuyButton();
  void disableBuyButton();
  void checkAvailability();

  int selected = -1;
  int shownGold = 0;
  int targetGold = 0;
  float goldAccumulator = 0.0f;
  std::shared_ptr<engine::Layout> panel;
  std::shared_ptr<TextVexlo> title;
  std::shared_ptr<engine::ScrollView> stockView;
  std::vector<std::shared_ptr<engine::Button>> stockButtons;
  std::shared_ptr<TextVexlo> goldText;
  std::shared_ptr<ButtonVexlo> buyButton;
  std::shared_ptr<TextVexlo> messageText;
  std::shared_ptr<TextVexlo> descriptionText;
  std::shared_ptr<ButtonVexlo> finishButton;
  std::shared_ptr<void> backKeyToken;
  bool finishRequested = false;
  // The lists are handed back once: the manager rebuilds the inventory from
  // them, and a second time would buy the new entries again.
  bool finished = false;
};

// What the message manager fills the lists with.
struct SodaItemData : GameGuiSoda::ItemData {};

}  // namespace vexlo::plugin_Morvalen
