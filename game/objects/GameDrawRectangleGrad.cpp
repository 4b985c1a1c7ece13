/*
 * Shows a two-colour gradient through an engine gradient layer and keeps both ungraded end colours
 * in the data. A new colour or a grading change leads to tint, which recomputes the two ends from
 * those bases; size, direction and opacities are handed to the layer alone.
 */
#include "game/objects/GameDrawRectangleGrad.h"

#include "game/objects/GameDrawRectangleGradData.h"
#include "game/objects/geometry/ColorTint.h"

namespace vexlo {

GameDrawRectangleGrad::GameDrawRectangleGrad(GameDrawRectangleGradData* privateData) : GameObject(privateData) {}

std::shared_ptr<GameDrawRectangleGrad> GameDrawRectangleGrad::create() {
  auto layer = engine::GradientLayer::create(engine::Color4B{0, 0, 0, 255}, engine::Color4B{0, 0, 0, 255},
                                             engine::Size{});
  layer->setAnchorPoint({0.0f, 0.0f});
  layer->setName("GameDrawRectangleGrad");
  auto* data = new GameDrawRectangleGradData(layer);
  data->debugDraw = engine::DrawNode::create();
  data->debugDraw->setVisible(false);
  layer->addChild(data->debugDraw, 1000);
  std::shared_ptr<GameDrawRectangleGrad> object(new GameDrawRectangleGrad(data));
  adopt(object);
  return object;
}

GameDrawRectangleGradData* GameDrawRectangleGrad::gradData() {
  // The cast holds because the constructor accepts only this data type.
  return static_cast<GameDrawRectangleGradData*>(getData());
}

void GameDrawRectangleGrad::setSize(const Size& size) {
  gradData()->layer->setContentSize({size.width, size.height});
}

void GameDrawRectangleGrad::setVect(const Vec2f& v) {
  gradData()->layer->setDirection(vv(v));
}

void GameDrawRectangleGrad::setColor(std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t a1,
                                     std::uint8_t r2, std::uint8_t g2, std::uint8_t b2, std::uint8_t a2) {
  GameDrawRectangleGradData* d = gradData();
  d->baseStart = {r1, g1, b1};
  d->baseEnd = {r2, g2, b2};
  // Tinted at once, since update would not pick up new bases while the grading stays the same.
  tint();
  // Each end has its own opacity, which tint leaves alone.
  d->layer->setStartOpacity(a1);
  d->layer->setEndOpacity(a2);
}

void GameDrawRectangleGrad::tint() {
  GameDrawRectangleGradData* d = gradData();
  d->layer->setStartColor(tintThroughGrading(d->baseStart.r, d->baseStart.g, d->baseStart.b));
  d->layer->setEndColor(tintThroughGrading(d->baseEnd.r, d->baseEnd.g, d->baseEnd.b));
}

// GameObject::update is not called, so onUpdate does not fire and children are not walked.
void GameDrawRectangleGrad::update(float) {
  if (gradingChanged()) tint();
}

}  // namespace vexlo
