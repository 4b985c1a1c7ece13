/*
 * Wraps a label node that serves as the object's own node, and shows its colour through the colour
 * grading. setColor() stores the ungraded colour and tint() derives the shown one from it, at once
 * and again from update() when the grading has changed.
 */
#include "game/objects/GameTextLabel.h"
#include "game/core/GameFont.h"

#include "game/objects/GameTextLabelData.h"
#include "game/objects/geometry/ColorTint.h"

namespace vexlo {

GameTextLabel::GameTextLabel(GameTextLabelData* privateData) : GameObject(privateData) {}

std::shared_ptr<GameTextLabel> GameTextLabel::create() {
  auto label = LabelVexlo::createWithSystemFont("", vexlo::kGameFontFamily, 12.0f, engine::Size{},
                                                engine::TextHAlign::Left, engine::TextVAlign::Top);
  label->setAnchorPoint({0.0f, 0.0f});
  label->setOutline(2);
  label->setName("GameTextLabel");
  // The label is passed to the data as the object's node, so no child node is added for the text.
  std::shared_ptr<GameTextLabel> object(new GameTextLabel(new GameTextLabelData(label)));
  adopt(object);
  return object;
}

GameTextLabelData* GameTextLabel::labelData() {
  return static_cast<GameTextLabelData*>(getData());
}

LabelVexlo* GameTextLabel::getLabel() {
  return labelData()->label.get();
}

void GameTextLabel::setString(const std::string& text) {
  getLabel()->setText(text);
}

void GameTextLabel::clear() {
  getLabel()->setText("");
}

void GameTextLabel::setFontSize(float size) {
  getLabel()->setFontSize(size);
}

Size GameTextLabel::getSize() {
  const engine::Size s = getLabel()->contentSize();
  return {s.width, s.height};
}

// The alpha goes straight to the label's opacity; it is neither stored nor graded.
void GameTextLabel::setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  GameTextLabelData* d = labelData();
  d->baseR = r;
  d->baseG = g;
  d->baseB = b;
  tint();
  getLabel()->setOpacity(a);
}

// Starts from the stored base colour each time. Grading the label's current colour instead would
// apply one grading on top of another.
void GameTextLabel::tint() {
  GameTextLabelData* d = labelData();
  getLabel()->setColor(tintThroughGrading(d->baseR, d->baseG, d->baseB));
}

void GameTextLabel::update(float) {
  if (gradingChanged()) tint();
}

}  // namespace vexlo
