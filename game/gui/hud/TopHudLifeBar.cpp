/*
 * Adds to the shared bar a strip showing how much life was just lost or gained. The life event
 * sets value, and with it the fill, at once; update() then moves shownValue one unit per call
 * towards it.
 */
#include "game/gui/hud/TopHudLifeBar.h"

#include <algorithm>

#include "game/actors/player/PlayerData.h"
#include "game/gui/hud/TopHud.h"
#include "game/objects/GameSprite.h"

namespace vexlo::plugin_Morvalen {

TopHudLifeBar::TopHudLifeBar() = default;

TopHudLifeBar::~TopHudLifeBar() {
  // The base destructor knows only the four shared pieces.
  removePiece(change);
}

void TopHudLifeBar::init(TopHud* hud, int order) {
  background = barPiece(hud, "GUI/HUD/lifeBar.png", {0, -9}, order);
  leftCap = barPiece(hud, "GUI/HUD/lifeBarCapLeft.png", {0, -9}, order);
  rightCap = barPiece(hud, "GUI/HUD/lifeBarCapRight.png", {0, -9}, order);
  fill = barPiece(hud, "GUI/HUD/lifeProgress.png", {0, -7}, order + 1);
  fill->setVertexColor(45, 148, 42);
  change = barPiece(hud, "GUI/HUD/lifeProgress.png", {0, -7}, order + 2);
  setWidth(100);
  setVal(100);
  // Starting at 0 against a value of 100 makes the first updates play a white strip closing across
  // the bar.
  shownValue = 0;
  change->setVisible(false);
  setPosition({64, -40});
}

void TopHudLifeBar::setPosition(Vec2f p) {
  TopHudBar::setPosition(p);
  if (change) change->setPosition(p);
}

void TopHudLifeBar::connectPlayerData(PlayerData* data) {
  playerData = data;
  lifeToken.reset();
  if (!data) return;
  lifeToken = data->onLifeChanged.registerObserver([this] {
    if (!playerData || playerData->maxLife <= 0.0f) return;
    // The cast drops the fraction: 1 life of 3 on a width of 100 gives 33.
    setVal(static_cast<int>(width * playerData->life / playerData->maxLife));
  });
}

void TopHudLifeBar::update(float) {
  if (!change) return;
  if (shownValue == value) {
    change->setVisible(false);
    return;
  }
  // Falling from 100 to 75, the strip starts 75 units into the fill and is 25 long, at scale 6.25.
  const int low = std::min(shownValue, value);
  const int high = std::max(shownValue, value);
  change->setVisible(true);
  change->setPositionX(fill->getPositionX() + low);
  change->setScaleX((high - low) * kUnitScale);
  if (value < shownValue) {
    change->setVertexColor(255, 0, 0);
    --shownValue;
  } else {
    change->setVertexColor(255, 255, 255);
    ++shownValue;
  }
}

}  // namespace vexlo::plugin_Morvalen
