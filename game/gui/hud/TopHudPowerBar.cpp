/*
 * Runs the power bar, which is dimmed and without a fill until the power is activated. The
 * player's activation and cooldown events switch the look, while update() sets the fill from the
 * remaining power as long as the machine is in the active state.
 */
#include "game/gui/hud/TopHudPowerBar.h"

#include "game/actors/player/PlayerData.h"
#include "game/gui/hud/TopHud.h"
#include "game/objects/GameSprite.h"

namespace vexlo::plugin_Morvalen {

TopHudPowerBar::TopHudPowerBar() = default;

TopHudPowerBar::~TopHudPowerBar() = default;

void TopHudPowerBar::init(TopHud* hud, int order) {
  background = barPiece(hud, "GUI/HUD/powerBar.png", {0, -10}, order);
  leftCap = barPiece(hud, "GUI/HUD/powerBarCapLeft.png", {0, -10}, order);
  rightCap = barPiece(hud, "GUI/HUD/powerBarCapRight.png", {0, -10}, order);
  fill = barPiece(hud, "GUI/HUD/powerProgress.png", {0, -8}, order + 1);
  fill->setVertexColor(255, 186, 0);
  fullWidth = 175;
  setWidth(175);
  // This value stays unseen, since deactivate() below hides the fill.
  setVal(20);
  setPosition({55, -26});
  deactivate();
}

void TopHudPowerBar::updateBar(float fraction) {
  // The fraction is of the full width, cut to whole units: 0.5 of 175 gives 87.
  setVal(static_cast<int>(fullWidth * fraction));
}

void TopHudPowerBar::activate() {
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
  // Both old subscriptions end before the null test, so passing null disconnects the bar.
  activatedToken.reset();
  deactivatedToken.reset();
  if (!data) return;
  activatedToken = data->onPowerActivated.registerObserver([this] { activate(); });
  deactivatedToken = data->onPowerCooldown.registerObserver([this] { deactivate(); });
}

void TopHudPowerBar::update(float) {
  // Without the second test, a null current state would compare equal to a null active state.
  if (!playerData || !playerData->powerActiveState) return;
  if (playerData->machine.getCurrentState() != playerData->powerActiveState) return;
  // Keeps the division below from running with zero.
  if (playerData->powerPerCharge <= 0.0f) return;
  updateBar(playerData->power / playerData->powerPerCharge);
}

}  // namespace vexlo::plugin_Morvalen
