/*
 * Builds a power bar from four sprites under the HUD's root and lets the player's power state
 * drive it. The two observers set up by connectPlayerData switch between the bright and the dim
 * look, while update resizes the fill only as long as the state machine is in powerActiveState.
 * init must come first, because it creates the sprites.
 */
#include "game/gui/TopHudPowerBar.h"

#include "game/actors/PlayerData.h"
#include "game/gui/TopHud.h"
#include "game/objects/GameSprite.h"

namespace vexlo::plugin_Morvalen {

namespace {
// The bar pictures are 4 units wide.
constexpr float kUnitScale = 0.25f;

std::shared_ptr<GameSprite> barPiece(TopHud* hud, const char* name, Vec2f offset, int order) {
  auto sprite = GameSprite::create();
  sprite->setSprite(name, offset);
  if (hud && hud->root) hud->root->addChild(sprite, order);
  return sprite;
}
}  // namespace

TopHudPowerBar::TopHudPowerBar() = default;

// Detaches the pieces from the HUD root, which would otherwise keep them alive and drawn.
TopHudPowerBar::~TopHudPowerBar() {
  for (auto* piece : {&background, &leftCap, &rightCap, &fill})
    if (*piece)
      if (auto parent = (*piece)->getParent()) parent->removeChild(*piece);
}

void TopHudPowerBar::init(TopHud* hud, int order) {
  background = barPiece(hud, "GUI/HUD/powerBar.png", {0, -10}, order);
  leftCap = barPiece(hud, "GUI/HUD/powerBarCapLeft.png", {0, -10}, order);
  rightCap = barPiece(hud, "GUI/HUD/powerBarCapRight.png", {0, -10}, order);
  fill = barPiece(hud, "GUI/HUD/powerProgress.png", {0, -8}, order + 1);
  fill->setVertexColor(255, 186, 0);
  fullWidth = 175;
  setWidth(175);
  setVal(20);
  setPosition({55, -26});
  // Must follow the creation of the sprites. It hides the fill, so the starting value of 20 stays
  // unseen until activate runs.
  deactivate();
}

void TopHudPowerBar::setWidth(int w) {
  width = w;
  if (!background) return;
  background->setScaleX(w * kUnitScale);
  rightCap->setPositionX(background->getPositionX() + w);
}

void TopHudPowerBar::setVal(int v) {
  value = v;
  if (fill) fill->setScaleX(v * kUnitScale);
}

void TopHudPowerBar::setPosition(Vec2f p) {
  if (!background) return;
  background->setPosition(p);
  leftCap->setPosition(p.x - 2, p.y);
  rightCap->setPosition(p.x + width, p.y);
  fill->setPosition(p);
}

void TopHudPowerBar::updateBar(float fraction) {
  // Measured against fullWidth, not width, so setWidth does not affect the fill. A fraction of 0.5
  // gives 87.5, cut to 87 units.
  setVal(static_cast<int>(fullWidth * fraction));
}

void TopHudPowerBar::activate() {
  // init creates all four pieces together, so testing the background covers the others.
  if (!background) return;
  for (auto* piece : {&background, &leftCap, &rightCap}) (*piece)->setOpacity(255);
  fill->setVisible(true);
}

void TopHudPowerBar::deactivate() {
  if (!background) return;
  for (auto* piece : {&background, &leftCap, &rightCap}) (*piece)->setOpacity(150);
  fill->setVisible(false);
}

void TopHudPowerBar::connectPlayerData(PlayerData* data) {
  playerData = data;
  // Both tokens are dropped before the null check, so passing null also ends the old connection.
  activatedToken.reset();
  deactivatedToken.reset();
  if (!data) return;
  activatedToken = data->onPowerActivated.registerObserver([this] { activate(); });
  deactivatedToken = data->onPowerCooldown.registerObserver([this] { deactivate(); });
}

void TopHudPowerBar::update(float) {
  if (!playerData || !playerData->powerActiveState) return;
  if (playerData->machine.getCurrentState() != playerData->powerActiveState) return;
  // Keeps the division below from a zero divisor; the fill then stays at its last width.
  if (playerData->powerPerCharge <= 0.0f) return;
  updateBar(playerData->power / playerData->powerPerCharge);
}

}  // namespace vexlo::plugin_Morvalen
