#pragma once
// What the top HUD's two bars share: a track stretched to the bar's width
// between its two caps, and a fill stretched to the value; one value unit is
// one stage unit.
#include <memory>

#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class GameSprite;
}

namespace vexlo::plugin_Morvalen {

class TopHud;

class TopHudBar {
 public:
  virtual ~TopHudBar();
  TopHudBar(const TopHudBar&) = delete;
  TopHudBar& operator=(const TopHudBar&) = delete;

  virtual void setPosition(Vec2f p);
  void setWidth(int w);
  void setVal(int v);

  std::shared_ptr<GameSprite> background;
  std::shared_ptr<GameSprite> leftCap;
  std::shared_ptr<GameSprite> rightCap;
  std::shared_ptr<GameSprite> fill;
  int width = 0;
  int value = 0;

 protected:
  TopHudBar() = default;
  // The bar pictures are 4 units wide.
  static constexpr float kUnitScale = 0.25f;
  // A picture of the bar under the HUD's root.
  static std::shared_ptr<GameSprite> barPiece(TopHud* hud, const char* name, Vec2f offset, int order);
  static void removePiece(const std::shared_ptr<GameSprite>& piece);
};

}  // namespace vexlo::plugin_Morvalen
