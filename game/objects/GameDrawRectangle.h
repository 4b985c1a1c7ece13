#pragma once

#include <cstdint>
#include <memory>

#include "game/objects/GameObject.h"
#include "game/objects/geometry/Color4b.h"
#include "game/objects/geometry/Size.h"

namespace vexlo {

class GameDrawRectangleData;

// A flat rectangle from its origin (anchor bottom-left) that keeps its base
// colour and re-tints itself whenever the colour grading changes.
class GameDrawRectangle : public GameObject {
 public:
  static std::shared_ptr<GameDrawRectangle> create();

  void setSize(const Size& size);
  void setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  void setColor(const Color4b& color) { setColor(color.r, color.g, color.b, color.a); }
  // Only re-tints, like a label.
  void update(float dt) override;

 protected:
  explicit GameDrawRectangle(GameDrawRectangleData* data);

 private:
  void tint();
  GameDrawRectangleData* rectData();
};

}  // namespace vexlo
