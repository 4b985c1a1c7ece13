#pragma once
// A smooth line through a list of points: black, 2 units wide, with a white
// border (the path the player draws, the tutorial's stroke).
#include <memory>
#include <vector>

#include "game/objects/GameObject.h"
#include "game/objects/geometry/Color4f.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class DrawNodeEx;
}

namespace vexlo::plugin_Morvalen {

class GameDrawSplineData;

class GameDrawSpline : public GameObject {
 public:
  static std::shared_ptr<GameDrawSpline> create();

  void setPoints(const std::vector<Vec2f>& points);
  void addPoint(Vec2f point);
  std::vector<Vec2f> getPoints();
  void clear();
  // Kept, but the line is always drawn black on white.
  void setColor(float r, float g, float b, float a);
  Color4f getColor();
  void updateGraphics();

  DrawNodeEx* getFrontNode();
  DrawNodeEx* getOutlineNode();

 protected:
  explicit GameDrawSpline(GameDrawSplineData* data);

 private:
  GameDrawSplineData* splineData();
};

}  // namespace vexlo::plugin_Morvalen
