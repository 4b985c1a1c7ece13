/*
 * Shows one flat colour through an engine colour layer and keeps the ungraded base colour in the
 * data. setColor and update both go through tint, which starts from that base, so repeated grading
 * changes do not pile up on each other.
 */
#include "game/objects/GameDrawRectangle.h"

#include "game/objects/GameDrawRectangleData.h"
#include "game/objects/geometry/ColorTint.h"

namespace vexlo {

GameDrawRectangle::GameDrawRectangle(GameDrawRectangleData* privateData) : GameObject(privateData) {}

std::shared_ptr<GameDrawRectangle> GameDrawRectangle::create() {
  auto layer = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 255}, engine::Size{});
  layer->setAnchorPoint({0.0f, 0.0f});
  layer->setName("GameDrawRectangle");
  auto* data = new GameDrawRectangleData(layer);
  data->debugDraw = engine::DrawNode::create();
  data->debugDraw->setVisible(false);
  layer->addChild(data->debugDraw, 1000);
  std::shared_ptr<GameDrawRectangle> object(new GameDrawRectangle(data));
  adopt(object);
  return object;
}

GameDrawRectangleData* GameDrawRectangle::rectData() {
  return static_cast<GameDrawRectangleData*>(getData());
}

void GameDrawRectangle::setSize(const Size& size) {
  rectData()->layer->setContentSize({size.width, size.height});
}

void GameDrawRectangle::setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  GameDrawRectangleData* d = rectData();
  d->baseR = r;
  d->baseG = g;
  d->baseB = b;
  tint();
  // Grading is given only red, green and blue, so alpha goes straight to the layer and is not kept
  // in the data.
  d->layer->setOpacity(a);
}

void GameDrawRectangle::tint() {
  GameDrawRectangleData* d = rectData();
  d->layer->setColor(tintThroughGrading(d->baseR, d->baseG, d->baseB));
}

// The base update is not called, so onUpdate does not fire and children are not updated.
void GameDrawRectangle::update(float) {
  if (gradingChanged()) tint();
}

}  // namespace vexlo
