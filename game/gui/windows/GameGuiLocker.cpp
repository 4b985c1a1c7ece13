/*
 * Shows two item lists, locker and bag, as grids of slots and lets the player move items by
 * tapping two slots in turn. Slot number i always stands for list entry i, with a null entry for a
 * free place, so a move is a plain swap of two entries followed by refreshIcons(). init() pads the
 * lists, builds the slots and adds the finish button. Button and back key both end in finish(),
 * which removes the free places and hands the lists to onFinish once.
 */
#include "game/gui/windows/GameGuiLocker.h"

#include <algorithm>
#include <utility>

#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "game/core/GameEngine.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"

namespace vexlo::plugin_Morvalen {

namespace {

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kSelected{255, 186, 0};

}  // namespace

std::shared_ptr<GameGuiLocker> GameGuiLocker::create() {
  std::shared_ptr<GameGuiLocker> object(new GameGuiLocker(makeWindowData("GameGuiLocker")));
  adopt(object);
  return object;
}

GameGuiLocker::~GameGuiLocker() = default;

void GameGuiLocker::init() {
  const engine::Size stage = gui::stageSize();
  // -1 means that no slot is selected on that side.
  selectedLocker = selectedBag = -1;
  finished = false;
  if (panel) panel->removeFromParent();
  panel = engine::Layout::create(engine::Layout::Type::Vertical);
  panel->setBackgroundImage(boxPicture, true);
  panel->setContentSize({stage.width * 0.8f, stage.height * 0.85f});
  gui::openPanel(*panel);
  panel->setTouchEnabled(false);
  title = gui::centredText("My Locker", 16);
  gui::placeInColumn(*title, 20);
  panel->addChild(title);

  // Every place is a slot; the free ones are empty.
  if (static_cast<int>(locker.size()) < lockerCapacity)
    locker.resize(static_cast<std::size_t>(lockerCapacity));
  // Lists only grow here: one longer than its capacity keeps its items. This has to come before
  // putItemsTab(), which makes one slot per entry.
  if (static_cast<int>(bag.size()) < bagCapacity) bag.resize(static_cast<std::size_t>(bagCapacity));

  putItemsTab();
  putFinishButton();
  panel->doLayout();
  getNode()->addChild(panel, 0);
}

// Appends to `slots`, so it must be called with rising indexes on a cleared list; otherwise the
// index held by the callback and the slot's place in the list would differ.
std::shared_ptr<engine::Button> GameGuiLocker::makeSlot(bool inLocker, int index, std::vector<Slot>& slots) {
  auto button = engine::Button::create(boxPicture, highlightPicture);
  button->setNineSliceEnabled(true);
  button->setAnchorPoint({0.5f, 0.5f});
  button->setContentSize({40.0f, 40.0f});
  button->setTouchEnabled(true);
  auto icon = engine::ImageView::create();
  icon->setAnchorPoint({0.5f, 0.5f});
  // The middle of the 40 by 40 button.
  icon->setPosition(20.0f, 20.0f);
  icon->setVisible(false);
  button->addChild(icon, 1);
  std::weak_ptr<GameObject> weak = self;
  button->setClickCallback([weak, inLocker, index](engine::Widget&) {
    if (auto window = std::static_pointer_cast<GameGuiLocker>(weak.lock()))
      window->touchSlot(inLocker, index);
  });
  slots.push_back({button, icon});
  return button;
}

void GameGuiLocker::putItemsTab() {
  const engine::Size stage = gui::stageSize();
  const float w = stage.width;
  auto container = engine::Layout::create(engine::Layout::Type::Vertical);
  container->setContentSize({w * 0.8f, 160.0f});
  container->setTouchEnabled(false);
  gui::placeInColumn(*container, 0);

  // Four slots of 40 make a row, so 16 places give a height of 160. The formula counts on a
  // capacity divisible by 4.
  const float rowsHeight = static_cast<float>(lockerCapacity * 40 / 4);
  auto view = engine::ScrollView::create(engine::ScrollView::Direction::Vertical);
  view->setContentSize({w * 0.78f, 100.0f});
  view->setAnchorPoint({0.5f, 0.5f});
  view->setBounceEnabled(true);
  view->setBackgroundColor({0, 0, 0});
  view->setInnerContainerSize({w * 0.78f, rowsHeight + 4.0f});
  gui::placeInColumn(*view, 5);
  lockerSlots.clear();
  for (int i = 0; i < static_cast<int>(locker.size()); ++i) {
    auto button = makeSlot(true, i, lockerSlots);
    // Centres the 160 wide block in the view and gives the first row the largest y. On a 400 wide
    // stage with 16 places, index 5 is column 1 of row 1: x is 40 + 76 + 20 = 136 and y is 160 -
    // 40 - 20 = 100.
    button->setPosition(static_cast<float>(i % 4) * 40.0f + (w * 0.78f - 160.0f) / 2.0f + 20.0f,
                        rowsHeight - 40.0f * static_cast<float>(i / 4) - 20.0f);
    view->addContent(button);
  }
  container->addChild(view);

  auto row = engine::Layout::create(engine::Layout::Type::Horizontal);
  // Wide enough for five bag slots of 40.
  row->setContentSize({200.0f, 40.0f});
  row->setTouchEnabled(false);
  // A little air between the locker and the bag.
  gui::placeInColumn(*row, 8);
  bagSlots.clear();
  for (int i = 0; i < static_cast<int>(bag.size()); ++i) {
    auto button = makeSlot(false, i, bagSlots);
    button->setGravity(engine::Gravity::CenterVertical);
    row->addChild(button);
  }
  container->addChild(row);
  panel->addChild(container);
  // Last, because it needs the slots of both lists.
  refreshIcons();
}

void GameGuiLocker::putFinishButton() {
  finishButton = ButtonVexlo::create(boxPicture, highlightPicture, "Finish", 12, 2);
  finishButton->setNineSliceEnabled(true);
  finishButton->setAnchorPoint({0.5f, 0.5f});
  finishButton->setContentSize({120.0f, 40.0f});
  gui::placeInColumn(*finishButton, 10);
  std::weak_ptr<GameObject> weak = self;
  finishButton->setClickCallback([weak](engine::Widget&) {
    if (auto window = std::static_pointer_cast<GameGuiLocker>(weak.lock())) window->finish();
  });
  panel->addChild(finishButton);

  // Held by the window itself, so it captures plain `this`; a shared pointer would make the window
  // own itself.
  finishFunction = [this] {
    auto dropGaps = [](ItemList& list) {
      // Keeps the order of the items: A, free, B becomes A, B. From here on the entries no longer
      // match the slots on screen, which is why this waits until the window is finished.
      list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    };
    dropGaps(locker);
    dropGaps(bag);
    onFinish(locker, bag, sword, swords);
  };
  // The back key acts as "Finish".
  finishRequested = false;
  backKeyToken = GameEngine::instance()->onBackKey.registerObserver([this] { finishRequested = true; });
}

void GameGuiLocker::update(float dt) {
  GameGuiInterface::update(dt);
  // The request flag is not cleared; finish() itself makes the repeats harmless.
  if (finishRequested) finish();
}

void GameGuiLocker::finish() {
  if (finished || !finishFunction) return;
  // Set before the call, so a listener that triggers finish() again, or a click after the back
  // key, does not report the lists twice.
  finished = true;
  finishFunction();
}

void GameGuiLocker::refreshIcons() {
  auto refresh = [](std::vector<Slot>& slots, const ItemList& list) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      // The lists can be shorter than the slots once the gaps are dropped; such slots count as
      // free. An entry without an item is shown as free too.
      const ItemData* entry = i < list.size() ? list[i].get() : nullptr;
      if (entry && entry->item) {
        slots[i].icon->loadFrame(entry->iconName);
        slots[i].icon->setVisible(true);
      } else {
        slots[i].icon->setVisible(false);
      }
    }
  };
  refresh(lockerSlots, locker);
  refresh(bagSlots, bag);
}

// Changes only the look of a slot; the selected indexes are up to the caller. An index outside the
// slots is ignored.
void GameGuiLocker::markSelected(bool inLocker, int index, bool on) {
  std::vector<Slot>& slots = inLocker ? lockerSlots : bagSlots;
  if (index < 0 || index >= static_cast<int>(slots.size())) return;
  engine::Button& button = *slots[index].button;
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  const engine::SpriteFramePtr box = frames.find(boxPicture);
  const engine::SpriteFramePtr highlight = frames.find(highlightPicture);
  button.loadFrames(on ? highlight : box, highlight, nullptr);
  button.setColor(on ? kSelected : kWhite);
}

// The first tap selects, the second acts. At most one of the two selections is set at a time, as
// each path that swaps clears both. Tapping locker slot 2 and then bag slot 0 exchanges locker[2]
// and bag[0]. Free slots can be chosen as well, so tapping an item and then a free place moves the
// item there.
void GameGuiLocker::touchSlot(bool inLocker, int index) {
  ItemList& list = inLocker ? locker : bag;
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  // References to the members, so the assignments below change the window's own selection, seen
  // from the tapped side.
  int& here = inLocker ? selectedLocker : selectedBag;
  int& there = inLocker ? selectedBag : selectedLocker;
  ItemList& other = inLocker ? bag : locker;
  if (here < 0 && there < 0) {
    here = index;
    markSelected(inLocker, index, true);
    return;
  }
  // A second tap on the selected slot takes the selection back and moves nothing.
  if (here == index) {
    markSelected(inLocker, index, false);
    here = -1;
    return;
  }
  // Both taps fell on the same side: the two entries change places within one list.
  if (here >= 0) {
    markSelected(inLocker, here, false);
    std::swap(list[here], list[index]);
  } else {
    // The marked slot lies on the side that was not tapped now, hence the negated flag.
    markSelected(!inLocker, there, false);
    std::swap(other[there], list[index]);
  }
  here = there = -1;
  // Redraws both sides, since a swap may have changed either list.
  refreshIcons();
}

// Like the three getters below, gives null for an index without a slot. The slots keep ownership
// and init() rebuilds them, so the pointer should not be stored.
engine::Button* GameGuiLocker::getLockerSlot(int index) const {
  return index >= 0 && index < static_cast<int>(lockerSlots.size()) ? lockerSlots[index].button.get()
                                                                    : nullptr;
}

engine::Button* GameGuiLocker::getBagSlot(int index) const {
  return index >= 0 && index < static_cast<int>(bagSlots.size()) ? bagSlots[index].button.get() : nullptr;
}

engine::ImageView* GameGuiLocker::getLockerIcon(int index) const {
  return index >= 0 && index < static_cast<int>(lockerSlots.size()) ? lockerSlots[index].icon.get() : nullptr;
}

engine::ImageView* GameGuiLocker::getBagIcon(int index) const {
  return index >= 0 && index < static_cast<int>(bagSlots.size()) ? bagSlots[index].icon.get() : nullptr;
}

// Null until init() has built the button.
engine::Button* GameGuiLocker::getFinishButton() const {
  return finishButton.get();
}

}  // namespace vexlo::plugin_Morvalen
