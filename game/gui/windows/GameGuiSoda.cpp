/*
 * Shows a stock of items as a grid of buttons and sells the selected one for gold, adding the
 * bought entry to the bag or the locker list. stock and gold must be filled before init, which
 * builds the widgets from them. selected ties the methods together: selectStock sets it,
 * checkAvailability turns it into the state of "BUY" and a message, and buy tests the same limits
 * before it changes anything. gold drops at once on a purchase, while the shown amount follows in
 * update. finish hands the lists and the gold out one time per init.
 */
#include "game/gui/windows/GameGuiSoda.h"

#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "game/core/GameEngine.h"
#include "game/core/services/GameSoundManager.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"

namespace vexlo::plugin_Morvalen {

namespace {

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kSelected{255, 186, 0};
constexpr engine::Color3B kDisabled{150, 150, 150};

// The longest result for a 32-bit int, "$-2147483648", takes 12 characters and the terminator, so
// 24 bytes are enough.
std::string dollars(int value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "$%d", value);
  return buffer;
}

}  // namespace

std::shared_ptr<GameGuiSoda> GameGuiSoda::create() {
  std::shared_ptr<GameGuiSoda> object(new GameGuiSoda(makeWindowData("GameGuiSoda")));
  adopt(object);
  return object;
}

GameGuiSoda::~GameGuiSoda() = default;

void GameGuiSoda::init() {
  const engine::Size stage = gui::stageSize();
  const float w = stage.width;
  // The buttons belong to the window, so their callbacks hold it weakly to avoid a cycle. The lock
  // also keeps the window alive until the action returns, even if an onFinish handler lets go of
  // it.
  std::weak_ptr<GameObject> weak = self;
  auto withSelf = [weak](auto action) {
    return [weak, action](engine::Widget&) {
      if (auto window = std::static_pointer_cast<GameGuiSoda>(weak.lock())) action(*window);
    };
  };

  // selected is an index into stockButtons, which is rebuilt below, so a selection from an earlier
  // init must not survive. Clearing finished lets the window hand its lists back again after a new
  // init.
  selected = -1;
  finished = false;
  if (panel) panel->removeFromParent();
  panel = engine::Layout::create(engine::Layout::Type::Vertical);
  panel->setBackgroundImage(boxPicture, true);
  panel->setContentSize({w * 0.8f, stage.height * 0.85f});
  gui::openPanel(*panel);
  panel->setTouchEnabled(false);

  title = gui::centredText("Vending Machine", 16);
  gui::placeInColumn(*title, 20);
  panel->addChild(title);

  // The stock: four buttons a row, two rows at least.
  const int count = static_cast<int>(stock.size());
  const int rows = count <= 7 ? 2 : count / 4;
  const float contentHeight = static_cast<float>(rows * 50 + 4);
  stockView = engine::ScrollView::create(engine::ScrollView::Direction::Vertical);
  stockView->setContentSize({w * 0.78f, 100.0f});
  stockView->setBounceEnabled(true);
  stockView->setBackgroundColor({0, 0, 0});
  stockView->setInnerContainerSize({w * 0.78f, contentHeight});
  gui::placeInColumn(*stockView, 5);
  stockButtons.clear();
  for (int i = 0; i < count; ++i) {
    const ItemData& entry = *stock[i];
    auto button = engine::Button::create(boxPicture, highlightPicture);
    button->setNineSliceEnabled(true);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setContentSize({40.0f, 40.0f});
    button->setTouchEnabled(true);
    // Four columns of 40 make 160, centred in the view, and 20 is half a button because the anchor
    // is the centre. y grows upwards, so rows are counted down from the top: with a content height
    // of 104, index 5 is column 1, row 1, at y = 104 - 50 - 20 = 34.
    button->setPosition(static_cast<float>(i % 4) * 40.0f + (w * 0.78f - 160.0f) / 2.0f + 20.0f,
                        contentHeight - static_cast<float>(i / 4) * 50.0f - 20.0f);
    auto icon = engine::ImageView::create(entry.iconName);
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(20.0f, 20.0f);
    button->addChild(icon, 1);
    auto price =
        TextVexlo::create(dollars(entry.price), "Arial Black", 10, 2, {}, engine::TextHAlign::Center);
    price->setAnchorPoint({0.0f, 0.0f});
    price->setPosition(2.0f, 2.0f);
    button->addChild(price, 2);
    button->setClickCallback(withSelf([i](GameGuiSoda& window) { window.selectStock(i); }));
    stockView->addContent(button);
    stockButtons.push_back(button);
  }
  panel->addChild(stockView);

  // The gold plate and "BUY".
  auto row = engine::Layout::create(engine::Layout::Type::Horizontal);
  row->setContentSize({w * 0.75f, 20.0f});
  row->setTouchEnabled(false);
  gui::placeInColumn(*row, 2);
  auto plate = engine::Button::create(boxPicture, highlightPicture);
  plate->setNineSliceEnabled(true);
  plate->setAnchorPoint({0.0f, 0.5f});
  plate->setContentSize({75.0f, 20.0f});
  plate->setTouchEnabled(false);
  plate->setGravity(engine::Gravity::CenterVertical);
  auto coin = engine::ImageView::create(coinIcon);
  coin->setAnchorPoint({0.0f, 0.5f});
  coin->setPosition(5.0f, 10.0f);
  plate->addChild(coin, 1);
  shownGold = targetGold = gold;
  goldAccumulator = 0.0f;
  goldText = TextVexlo::create(dollars(shownGold), "Arial Black", 10, 2, {}, engine::TextHAlign::Left,
                               engine::TextVAlign::Center);
  goldText->setAnchorPoint({0.0f, 0.5f});
  goldText->setPosition(30.0f, 10.0f);
  plate->addChild(goldText, 2);
  row->addChild(plate);
  auto holder = engine::Layout::create(engine::Layout::Type::Vertical);
  holder->setContentSize({w * 0.75f - 75.0f, 20.0f});
  holder->setGravity(engine::Gravity::CenterVertical);
  buyButton = ButtonVexlo::create(boxPicture, highlightPicture, "BUY", 12, 2);
  buyButton->setNineSliceEnabled(true);
  buyButton->setAnchorPoint({0.5f, 0.5f});
  buyButton->setContentSize({w * 0.75f - 75.0f, 20.0f});
  buyButton->setGravity(engine::Gravity::CenterHorizontal);
  buyButton->setClickCallback(withSelf([](GameGuiSoda& window) { window.buy(); }));
  holder->addChild(buyButton);
  row->addChild(holder);
  panel->addChild(row);

  messageText = gui::centredText(" ", 10);
  gui::placeInColumn(*messageText, 0);
  panel->addChild(messageText);

  auto descriptionView = engine::ScrollView::create(engine::ScrollView::Direction::Vertical);
  descriptionView->setContentSize({w * 0.78f, 60.0f});
  descriptionView->setBounceEnabled(true);
  descriptionView->setBackgroundColor({0, 0, 0});
  descriptionView->setLayoutType(engine::Layout::Type::Vertical);
  // The inner area is 40 higher than the view and as high as the text box below, so the rest of a
  // long description can be scrolled into sight.
  descriptionView->setInnerContainerSize({w * 0.78f, 100.0f});
  gui::placeInColumn(*descriptionView, 0);
  // Top-aligned in its area, so that a description of three lines is read
  // without scrolling.
  descriptionText = TextVexlo::create(" ", "Arial Black", 12, 2, {w * 0.7f, 100.0f},
                                      engine::TextHAlign::Center, engine::TextVAlign::Top);
  descriptionText->setAnchorPoint({0.5f, 0.5f});
  gui::placeInColumn(*descriptionText, 0);
  descriptionView->addContent(descriptionText);
  panel->addChild(descriptionView);

  finishButton = ButtonVexlo::create(boxPicture, highlightPicture, "Finish", 12, 2);
  finishButton->setNineSliceEnabled(true);
  finishButton->setAnchorPoint({0.5f, 0.5f});
  finishButton->setContentSize({120.0f, 40.0f});
  gui::placeInColumn(*finishButton, 5);
  finishButton->setClickCallback(withSelf([](GameGuiSoda& window) { window.finish(); }));
  panel->addChild(finishButton);

  panel->doLayout();
  getNode()->addChild(panel, 0);

  // The back key acts as "Finish".
  finishRequested = false;
  backKeyToken = GameEngine::instance()->onBackKey.registerObserver([this] { finishRequested = true; });
  // Nothing is selected yet, so "BUY" stays off until selectStock finds an item that can be
  // bought. This must come after buyButton is made, as the call works on that button.
  disableBuyButton();
}

void GameGuiSoda::update(float dt) {
  GameGuiInterface::update(dt);
  // goldText is tested first, so no counting happens before init has run.
  if (goldText && gui::countTowards(shownGold, targetGold, goldAccumulator))
    goldText->setText(dollars(shownGold));
  // The flag stays set, so finish is called again in each later update and returns early through
  // finished.
  if (finishRequested) finish();
}

// Passes gold, not shownGold, so the result is right even if the text is still counting down.
void GameGuiSoda::finish() {
  if (finished) return;
  finished = true;
  onFinish(locker, bag, gold);
}

void GameGuiSoda::enableBuyButton() {
  if (!buyButton) return;
  buyButton->setTouchEnabled(true);
  buyButton->setColor(kWhite);
}

void GameGuiSoda::disableBuyButton() {
  if (!buyButton) return;
  buyButton->setTouchEnabled(false);
  buyButton->setColor(kDisabled);
}

bool GameGuiSoda::isBuyEnabled() const {
  return buyButton && buyButton->isTouchEnabled();
}

std::string GameGuiSoda::getMessage() const {
  return messageText ? messageText->text() : std::string();
}

std::string GameGuiSoda::getDescription() const {
  return descriptionText ? descriptionText->text() : std::string();
}

engine::Button* GameGuiSoda::getStockButton(int index) const {
  return index >= 0 && index < static_cast<int>(stockButtons.size()) ? stockButtons[index].get() : nullptr;
}

engine::Button* GameGuiSoda::getBuyButton() const {
  return buyButton.get();
}

engine::Button* GameGuiSoda::getFinishButton() const {
  return finishButton.get();
}

// Room is tested before gold, so a full bag and locker hide a lack of gold. With the bag at 5 of
// 5, the locker at 12 of 40, 30 gold and a price of 20, "BUY" is enabled and the message is "Add
// item to locker".
void GameGuiSoda::checkAvailability() {
  if (selected < 0 || selected >= static_cast<int>(stock.size())) return;
  const bool bagHasRoom = static_cast<int>(bag.size()) < bagCapacity;
  if (!bagHasRoom && static_cast<int>(locker.size()) >= lockerCapacity) {
    disableBuyButton();
    messageText->setText("No space in inventory");
  } else if (gold < stock[selected]->price) {
    disableBuyButton();
    messageText->setText("Not enough gold");
  } else {
    enableBuyButton();
    messageText->setText(bagHasRoom ? "" : "Add item to locker");
  }
}

void GameGuiSoda::selectStock(int index) {
  if (index < 0 || index >= static_cast<int>(stockButtons.size())) return;
  // The old highlight goes first in both cases, so touching the selected button again leaves it
  // white with nothing selected.
  if (selected >= 0) stockButtons[selected]->setColor(kWhite);
  if (index == selected) {
    selected = -1;
    descriptionText->setText("");
    disableBuyButton();
    messageText->setText("");
    return;
  }
  stockButtons[index]->setColor(kSelected);
  selected = index;
  descriptionText->setText(stock[index]->name + "\n" + stock[index]->description);
  checkAvailability();
}

void GameGuiSoda::buy() {
  if (selected < 0 || selected >= static_cast<int>(stock.size())) return;
  // "BUY" is disabled whenever the check fails; a call from elsewhere must
  // not overspend or overfill either.
  const ItemData& entry = *stock[selected];
  const bool bagHasRoom = static_cast<int>(bag.size()) < bagCapacity;
  if (gold < entry.price || (!bagHasRoom && static_cast<int>(locker.size()) >= lockerCapacity)) {
    checkAvailability();
    return;
  }
  // With 50 gold and a price of 20, gold is 30 at once and update then counts the text down to
  // targetGold.
  gold -= entry.price;
  targetGold = gold;
  // The entry is copied field by field and the stock stays as it is, so the same item can be
  // bought again.
  auto bought = std::make_unique<ItemData>();
  bought->name = entry.name;
  bought->iconName = entry.iconName;
  bought->description = entry.description;
  bought->price = entry.price;
  bought->type = PlayerItem::getType(entry.name);
  bought->isNew = true;
  (bagHasRoom ? bag : locker).push_back(std::move(bought));
  if (GameSoundManager* sound = GameEngine::instance()->getSoundManager())
    sound->playSfx("sfx/soda1", false, GameEngine::instance()->getRandom_u_f(0.9f, 1.1f), 0.0f, 0.8f);
  // The selection is kept, so the state is worked out anew: with 30 gold left and a price of 20 a
  // second purchase is possible, and the 10 left after it turn "BUY" off.
  checkAvailability();
}

}  // namespace vexlo::plugin_Morvalen
