#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/objects/GameObject.h"
#include "game/objects/geometry/Color4b.h"
#include "game/objects/geometry/Size.h"

namespace vexlo {

class GameTextLabelData;
class LabelVexlo;

// A line of text ("Arial Black" 12, black outline 2, anchored bottom-left)
// that keeps the colour it was given and re-tints itself through the colour
// grading whenever the grading changes.
class GameTextLabel : public GameObject {
 public:
  static std::shared_ptr<GameTextLabel> create();

  void setString(const std::string& text);
  void clear();
  void setFontSize(float size);
  Size getSize();
  // (r, g, b) is kept as the base colour and shown graded; a is the opacity.
  void setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  void setColor(const Color4b& color) { setColor(color.r, color.g, color.b, color.a); }
  // Only re-tints: a label fires no onUpdate and updates no children.
  void update(float dt) override;

  LabelVexlo* getLabel();

 protected:
  explicit GameTextLabel(GameTextLabelData* data);

 private:
  void tint();
  GameTextLabelData* labelData();
};

}  // namespace vexlo
