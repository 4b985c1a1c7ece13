/*
 * Places and stretches the sprites of a bar, and takes them off the HUD's root when the bar is
 * destroyed. A derived init() creates the pieces; setWidth() and setPosition() both place the
 * right cap, so they can be called in either order.
 */
#include "game/gui/hud/TopHudBar.h"

#include "game/gui/hud/TopHud.h"
#include "game/objects/GameSprite.h"

namespace vexlo::plugin_Morvalen {

TopHudBar::~TopHudBar() {
  for (const auto* piece : {&background, &leftCap, &rightCap, &fill}) removePiece(*piece);
}

std::shared_ptr<GameSprite> TopHudBar::barPiece(TopHud* hud, const char* name, Vec2f offset, int order) {
  auto sprite = GameSprite::create();
  sprite->setSprite(name, offset);
  if (hud && hud->root) hud->root->addChild(sprite, order);
  return sprite;
}

void TopHudBar::removePiece(const std::shared_ptr<GameSprite>& piece) {
  if (!piece) return;
  if (auto parent = piece->getParent()) parent->removeChild(piece);
}

void TopHudBar::setWidth(int w) {
  width = w;
  // The background stands for the other pieces too, as a derived init() creates them together.
  if (!background) return;
  // A width of 100 gives scale 25, which makes the 4-unit picture 100 units long.
  background->setScaleX(w * kUnitScale);
  rightCap->setPositionX(background->getPositionX() + w);
}

void TopHudBar::setVal(int v) {
  value = v;
  if (fill) fill->setScaleX(v * kUnitScale);
}

void TopHudBar::setPosition(Vec2f p) {
  if (!background) return;
  background->setPosition(p);
  leftCap->setPosition(p.x - 2, p.y);
  rightCap->setPosition(p.x + width, p.y);
  fill->setPosition(p);
}

}  // namespace vexlo::plugin_Morvalen
