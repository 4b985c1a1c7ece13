#pragma once
// A building of the menu's skyline, drawn from solid rectangles: a front
// face, a darker side face to its right, rows of lit and dark windows on
// both, antennas and boxes on the roof. Every draw comes from the engine
// singleton's random engine.
#include <memory>
#include <vector>

#include "game/extensions/DrawNodeEx.h"
#include "game/objects/geometry/Color4f.h"

namespace vexlo::plugin_Morvalen {

class BuildingDrawNode : public DrawNodeEx {
 public:
  struct Window {
    int x = 0;  // from the face's left edge
    int y = 0;
    int height = 0;
    int width = 0;
    Color4f color;
    int row = 0;  // 0 = lowest row
  };
  struct TopObject {
    int x = 0;  // from the building's left edge
    int y = 0;  // the building's height
    int height = 0;
    int width = 0;  // front part
    int sideWidth = 0;
  };

  static std::shared_ptr<BuildingDrawNode> create();

  // Rows and columns of both faces; each window lit or dark by the threshold.
  void setupWindows();
  // rooftopCount antennas, then rooftopCount boxes.
  void setupTopObjects();
  // Clears and draws the faces, windows and rooftop objects.
  void putBuilding();

  Color4f getColorWindowON();
  Color4f getColorWindowONSW();
  Color4f getColorWindowOFF();
  Color4f getColorWindowOFFSW();

  float left = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float sideWidth = 0.0f;
  float windowHeight = 0.0f;
  float windowWidth = 0.0f;
  float windowGap = 0.0f;
  float frontMargin = 0.0f;
  float rowGap = 0.0f;
  float sideWindowWidth = 0.0f;
  float sideWindowGap = 0.0f;
  float sideMargin = 0.0f;
  float topMargin = 0.0f;
  Color4f frontColor;
  Color4f sideColor;
  Color4f litMean, litSpread;
  Color4f sideLitMean, sideLitSpread;
  float litThreshold = 0.0f;
  Color4f darkMean, darkSpread;
  Color4f sideDarkMean, sideDarkSpread;
  int rows = 0;
  float boxWidth = 0.0f;
  float boxHeight = 0.0f;
  float boxSide = 0.0f;
  int rooftopCount = 0;
  float antennaWidth = 0.0f;
  float antennaHeight = 0.0f;
  float antennaSide = 0.0f;
  std::vector<Window> windows;
  std::vector<Window> sideWindows;
  std::vector<TopObject> topObjects;

  // Each of r, g, b drawn N(mean, spread / 1.5) and clamped to 0..1; alpha 1.
  static Color4f drawWindowColor(const Color4f& mean, const Color4f& spread);
};

}  // namespace vexlo::plugin_Morvalen
