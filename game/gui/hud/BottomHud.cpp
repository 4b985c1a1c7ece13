/*
 * Keeps a row of item buttons in step with the player's bag, one button per item. The bag's change
 * event leads to updateButtons, which adds or retires buttons until the counts match and then
 * reassigns items by position. A press uses the button's item, which can change the bag and
 * re-enter updateButtons from inside that press, so removed buttons wait in retiredButtons until
 * update frees them. A nonzero hideLevel empties the row.
 */
#include "game/gui/hud/BottomHud.h"

#include <iterator>

#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/PlayerItem.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/services/GameSoundManager.h"
#include "game/gui/hud/GameItemButton.h"
#include "game/objects/GameObject.h"

namespace vexlo::plugin_Morvalen {

namespace {
// Five slots across the screen width, the buttons' centres this high.
constexpr int kSlots = 5;
// In stage units, since it is paired with an x computed from the stage width.
constexpr float kButtonY = 30.0f;
}  // namespace

BottomHud::BottomButton::~BottomButton() = default;

// The handler captures this button's address, which stays valid because the deque holds
// unique_ptrs and moving those does not move the button. The item is read at press time, so a
// later reassignment needs no reconnect.
void BottomHud::BottomButton::connectPlayerData(PlayerData* data) {
  pressedToken.reset();
  if (!button) return;
  pressedToken = button->onPressed.registerObserver([this, data] {
    if (!data || !data->inventory || !item) return;
    PlayerItem* used = item;
    // The bag's change event rebuilds the buttons, so nothing of this button
    // is touched after the use.
    if (auto* sound = GameEngine::instance()->getSoundManager())
      sound->playSfx("sfx/item1", false, 1.0f, 0.0f, 1.0f);
    data->inventory->useItem(used);
  });
}

BottomHud::BottomHud() = default;

BottomHud::~BottomHud() {
  // The bag's observer captures this object, so it is dropped before anything else is taken down.
  bagToken.reset();
  if (root)
    if (auto parent = root->getParent()) parent->removeChild(root);
}

void BottomHud::init(int order) {
  root = GameObject::create();
  root->setName("BottomHud");
  root->setPosition(0.0f, 0.0f);
  if (std::shared_ptr<GameScene> scene = GameEngine::instance()->getCurrentScene())
    scene->addChild(root, order);
  // No button until the first room's tutorial lets them show.
  hideLevel = 2;
  savedHideLevel = 2;
}

void BottomHud::connectPlayerData(PlayerData* data) {
  playerData = data;
  bagToken.reset();
  if (data && data->inventory)
    bagToken = data->inventory->onBagChanged.registerObserver([this] { updateButtons(); });
  // Shows the current bag without waiting for its next change; with null data the item count is
  // zero and existing buttons are retired.
  updateButtons();
}

float BottomHud::stageWidth() const {
  std::shared_ptr<GameScene> scene = GameEngine::instance()->getCurrentScene();
  return scene ? scene->getStageSize().width : 0.0f;
}

void BottomHud::retire(std::unique_ptr<BottomButton> button) {
  // Leaves the scene at once, so the button vanishes now although its object lives on.
  if (root && button->button) root->removeChild(button->button);
  // Its press handler may be the one running now: it stays until update.
  retiredButtons.push_back(std::move(button));
}

void BottomHud::updateButtons() {
  // Any nonzero level hides the row, and bag changes meanwhile add no buttons. After the level
  // returns to 0, the next call rebuilds them from the bag.
  if (hideLevel != 0) {
    while (!buttons.empty()) {
      retire(std::move(buttons.front()));
      buttons.pop_front();
    }
    return;
  }
  PlayerInventory* inventory = playerData ? playerData->inventory.get() : nullptr;
  const std::size_t itemCount = inventory ? inventory->bag.size() : 0;
  const float width = stageWidth();
  while (buttons.size() < itemCount) {
    auto slot = std::make_unique<BottomButton>();
    slot->button = GameItemButton::create();
    slot->button->boxPicture = "GUI/guiBox.png";
    slot->button->highlightPicture = "GUI/guiBoxHighlight.png";
    // The count before insertion is the new slot's index. On a stage 500 wide, index 0 is centred
    // at 50 and index 2 at 250.
    const float index = static_cast<float>(buttons.size());
    slot->button->setPosition((index + 0.5f) * width / kSlots, kButtonY);
    if (root) root->addChild(slot->button, 0);
    slot->button->init();
    slot->connectPlayerData(playerData);
    buttons.push_back(std::move(slot));
  }
  // Surplus buttons go from the back, so the remaining ones keep their positions.
  while (buttons.size() > itemCount) {
    retire(std::move(buttons.back()));
    buttons.pop_back();
  }
  std::size_t i = 0;
  // Both counts are equal here, so the index stays inside the bag, and with no inventory the loop
  // has no passes. If B is used from A, B, C, the third button is retired and the second switches
  // to C.
  for (auto& slot : buttons) {
    PlayerItem* wanted = inventory->bag[i++].get();
    if (slot->item == wanted) continue;
    slot->item = wanted;
    slot->button->setIcon(wanted ? wanted->iconName : std::string());
  }
}

void BottomHud::useSlot(int slot) {
  // The negative test comes first, because the cast would turn -1 into a huge index.
  if (slot < 0 || static_cast<std::size_t>(slot) >= buttons.size()) return;
  auto it = buttons.begin();
  std::advance(it, slot);
  // The button's own press: the same sound and use as a tap.
  if ((*it)->button && (*it)->item) (*it)->button->onPressed();
}

void BottomHud::update(float) {
  // Must run outside a press handler, since it destroys the buttons those handlers belong to.
  retiredButtons.clear();
}

}  // namespace vexlo::plugin_Morvalen
