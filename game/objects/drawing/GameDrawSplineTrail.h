#pragma once
// A tapered ribbon through a list of points, oldest first: the slash trail.
// The newest point is `head` thick on each side, the oldest `tail`.
#include <memory>
#include <vector>

#include "game/objects/GameObject.h"
#include "game/objects/geometry/Color4f.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class DrawNodeEx;
}

namespace vexlo::plugin_Morvalen {

class GameDrawSplineTrailData;

class GameDrawSplineTrail : public GameObject {
 public:
  static std::shared_ptr<GameDrawSplineTrail> create();

  void setPoints(const std::vector<Vec2f>& points);
  void addPoint(Vec2f point);
  // Drops the oldest point and redraws; on an empty trail only clears the drawing.
  void popPoint();
  std::vector<Vec2f> getPoints();
  void clear();
  void setColor(float r, float g, float b, float a);
  void setHeadThickness(float thickness);
  void setTailThickness(float thickness);
  // Fewer than two points leave the previous drawing as it is.
  void updateGraphics();

  DrawNodeEx* getDrawNode();

 protected:
  explicit GameDrawSplineTrail(GameDrawSplineTrailData* data);

 private:
  GameDrawSplineTrailData* trailData();
};

}  // namespace vexlo::plugin_Morvalen
