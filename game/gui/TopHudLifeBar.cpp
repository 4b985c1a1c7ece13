/*
 * Builds a life bar from five sprites hung on the HUD's root and keeps it in step with the
 * player's life. A life change goes through setVal, which resizes the fill at once, while update
 * moves shownValue one unit per call towards value and stretches the change strip over the gap
 * between them. init must run first, since it creates the sprites that the other methods place and
 * scale.
 */
#include "game/gui/TopHudLifeBar.h"

#include <algorithm>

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

TopHudLifeBar::TopHudLifeBar() = default;

// The HUD root shares ownership of the pieces, so dropping these pointers alone would leave them
// on screen.
TopHudLifeBar::~TopHudLifeBar() {
  for (auto* piece : {&background, &leftCap, &rightCap, &fill, &change})
    if (*piece)
      if (auto parent = (*piece)->getParent()) parent->removeChild(*piece);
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
  // Starting at 0 lets the first updates sweep a white strip along the bar up to 100, as after
  // healing.
  shownValue = 0;
  change->setVisible(false);
  setPosition({64, -40});
}

void TopHudLifeBar::setWidth(int w) {
  width = w;
  if (!background) return;
  background->setScaleX(w * kUnitScale);
  rightCap->setPositionX(background->getPositionX() + w);
}

void TopHudLifeBar::setVal(int v) {
  value = v;
  if (fill) fill->setScaleX(v * kUnitScale);
}

void TopHudLifeBar::setPosition(Vec2f p) {
  if (!background) return;
  background->setPosition(p);
  leftCap->setPosition(p.x - 2, p.y);
  rightCap->setPosition(p.x + width, p.y);
  fill->setPosition(p);
  change->setPosition(p);
}

void TopHudLifeBar::connectPlayerData(PlayerData* data) {
  playerData = data;
  lifeToken.reset();
  if (!data) return;
  lifeToken = data->onLifeChanged.registerObserver([this] {
    if (!playerData || playerData->maxLife <= 0.0f) return;
    // Life is turned into bar units and the fraction is cut: at width 100, 45 of 60 life gives 75.
    setVal(static_cast<int>(width * playerData->life / playerData->maxLife));
  });
}

void TopHudLifeBar::update(float) {
  if (!change) return;
  if (shownValue == value) {
    change->setVisible(false);
    return;
  }
  // After a fall from 100 to 70 the strip starts 70 units along the fill and gets scale 7.5, which
  // is 30 units. Thirty updates close it and the next one hides it.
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
