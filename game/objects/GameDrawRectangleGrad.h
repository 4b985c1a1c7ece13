#pragma once

#include <cstdint>
#include <memory>

#include "game/objects/GameObject.h"
#include "game/objects/geometry/Color4b.h"
#include "game/objects/geometry/Size.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {

class GameDrawRectangleGradData;

// A rectangle shaded from a start to an end colour along a direction; both
// base colours are kept and re-tinted whenever the colour grading changes.
class GameDrawRectangleGrad : public GameObject {
 public:
  static std::shared_ptr<GameDrawRectangleGrad> create();

  void setSize(const Size& size);
  // The direction from the start colour to the end colour.
  void setVect(const Vec2f& v);
  void setColor(std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t a1, std::uint8_t r2,
                std::uint8_t g2, std::uint8_t b2, std::uint8_t a2);
  void setColor(const Color4b& start, const Color4b& end) {
    setColor(start.r, start.g, start.b, start.a, end.r, end.g, end.b, end.a);
  }
  // Only re-tints both colours.
  void update(float dt) override;

 protected:
  explicit GameDrawRectangleGrad(GameDrawRectangleGradData* data);

 private:
  void tint();
  GameDrawRectangleGradData* gradData();
};

}  // namespace vexlo
