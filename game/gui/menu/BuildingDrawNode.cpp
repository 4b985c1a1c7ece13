/*
 * Builds a building as lists of rectangles and paints them, keeping the random layout apart from
 * the drawing. The caller sets the size, colour and threshold fields first, then setupWindows and
 * setupTopObjects fill the lists, and putBuilding redraws the node from them. Since the lists keep
 * the colour of each window, a caller can change one and call putBuilding again to repaint it with
 * nothing else moving. The layout takes its numbers from the shared random engine, so the order of
 * the draws is part of the result.
 */
#include "game/gui/menu/BuildingDrawNode.h"

#include <algorithm>
#include <random>

#include "game/core/GameEngine.h"

namespace vexlo::plugin_Morvalen {

namespace {

float uniform(float a, float b) {
  std::uniform_real_distribution<float> draw(a, b);
  return draw(GameEngine::instance()->getRndEng());
}

// A deviation of zero or less gives the mean and takes nothing from the random engine, because
// std::normal_distribution requires a deviation above zero.
float normal(float mean, float deviation) {
  if (deviation <= 0.0f) return mean;
  std::normal_distribution<float> draw(mean, deviation);
  return draw(GameEngine::instance()->getRndEng());
}

engine::Color4F toEngine(const Color4f& c) {
  return {c.r, c.g, c.b, c.a};
}

}  // namespace

std::shared_ptr<BuildingDrawNode> BuildingDrawNode::create() {
  auto node = std::make_shared<BuildingDrawNode>();
  node->setName("BuildingDrawNode");
  return node;
}

Color4f BuildingDrawNode::drawWindowColor(const Color4f& mean, const Color4f& spread) {
  // The clamp matters for means near the ends of the range: with a mean of 1.0 about half the
  // draws land above 1 and all become exactly 1.
  auto channel = [](float m, float s) { return std::clamp(normal(m, s / 1.5f), 0.0f, 1.0f); };
  // Drawn in this order so a seed gives the same colours every time.
  const float r = channel(mean.r, spread.r);
  const float g = channel(mean.g, spread.g);
  const float b = channel(mean.b, spread.b);
  return {r, g, b, 1.0f};
}

Color4f BuildingDrawNode::getColorWindowON() {
  return drawWindowColor(litMean, litSpread);
}
Color4f BuildingDrawNode::getColorWindowONSW() {
  return drawWindowColor(sideLitMean, sideLitSpread);
}
Color4f BuildingDrawNode::getColorWindowOFF() {
  return drawWindowColor(darkMean, darkSpread);
}
Color4f BuildingDrawNode::getColorWindowOFFSW() {
  return drawWindowColor(sideDarkMean, sideDarkSpread);
}

void BuildingDrawNode::setupWindows() {
  windows.clear();
  sideWindows.clear();
  // The + 1 counts the row at the very top. Height 216, top margin 12, window height 25 and row
  // gap 9 give 204 / 34 + 1 = 7 rows, the lowest of which starts at y = -25, below the foot of the
  // face.
  rows = static_cast<int>((height - topMargin) / (windowHeight + rowGap) + 1.0f);
  auto columnsOf = [](float faceWidth, float margin, float w, float gap) {
    // A face 100 wide with margin 5, windows 10 and gaps 5 gets 90 / 15 = 6 columns, centred by an
    // offset of (100 - 60 - 25) / 2 = 7.5. A face narrower than its margins can give a negative
    // count, which is raised to 0 so that no window is made.
    const int c = static_cast<int>((faceWidth - 2.0f * margin) / (w + gap));
    const float offset = (faceWidth - static_cast<float>(c) * w - static_cast<float>(c - 1) * gap) / 2.0f;
    return std::pair<int, float>{std::max(c, 0), offset};
  };
  const auto [columns, offset] = columnsOf(width, frontMargin, windowWidth, windowGap);
  const auto [sideColumns, sideOffset] = columnsOf(sideWidth, sideMargin, sideWindowWidth, sideWindowGap);
  for (int r = 0; r < rows; ++r) {
    const float y = height - topMargin - static_cast<float>(r) * (windowHeight + rowGap);
    auto addRow = [&](std::vector<Window>& list, int count, float start, float w, float gap, bool side) {
      for (int column = 0; column < count; ++column) {
        Window window;
        window.x = static_cast<int>(start + static_cast<float>(column) * (w + gap));
        window.y = static_cast<int>(y - windowHeight);
        window.width = static_cast<int>(w);
        window.height = static_cast<int>(windowHeight);
        // About 1 - litThreshold of the windows come out lit: 0.6 lights some 40 percent, and a
        // threshold of 1 or more lights none.
        const bool lit = uniform(0.0f, 1.0f) > litThreshold;
        if (side)
          window.color = lit ? getColorWindowONSW() : getColorWindowOFFSW();
        else
          window.color = lit ? getColorWindowON() : getColorWindowOFF();
        // r runs from the top down but row counts from the bottom up, so the top row gets rows -
        // 1.
        window.row = rows - r - 1;
        list.push_back(window);
      }
    };
    addRow(windows, columns, offset, windowWidth, windowGap, false);
    addRow(sideWindows, sideColumns, sideOffset, sideWindowWidth, sideWindowGap, true);
  }
}

void BuildingDrawNode::setupTopObjects() {
  topObjects.clear();
  for (int i = 0; i < rooftopCount; ++i) {
    TopObject antenna;
    antenna.x =
        static_cast<int>((width + sideWidth * 0.6f - antennaWidth - antennaSide) * uniform(0.0f, 1.0f));
    antenna.y = static_cast<int>(height);
    antenna.width = static_cast<int>(antennaWidth);
    antenna.height = static_cast<int>(antennaHeight * uniform(0.75f, 1.25f));
    antenna.sideWidth = static_cast<int>(antennaSide);
    topObjects.push_back(antenna);
  }
  for (int i = 0; i < rooftopCount; ++i) {
    // The size is drawn before x because the range of x shrinks with it, which keeps the box's
    // right edge within width + 0.6 * sideWidth.
    const float bw = boxWidth * uniform(0.75f, 1.25f);
    const float bh = boxHeight * uniform(0.75f, 1.25f);
    const float bs = boxSide * uniform(0.75f, 1.25f);
    TopObject box;
    box.x = static_cast<int>(sideWidth * 0.4f +
                             (width + sideWidth * 0.6f - bw - bs - sideWidth * 0.4f) * uniform(0.0f, 1.0f));
    box.y = static_cast<int>(height);
    box.width = static_cast<int>(bw);
    box.height = static_cast<int>(bh);
    box.sideWidth = static_cast<int>(bs);
    topObjects.push_back(box);
  }
}

void BuildingDrawNode::putBuilding() {
  clear();
  drawSolidRect({left, 0.0f}, {left + width, height}, toEngine(frontColor));
  drawSolidRect({left + width, 0.0f}, {left + width + sideWidth, height}, toEngine(sideColor));
  for (const Window& w : windows) {
    const float x = left + static_cast<float>(w.x);
    const float y = static_cast<float>(w.y);
    drawSolidRect({x, y}, {x + static_cast<float>(w.width), y + static_cast<float>(w.height)},
                  toEngine(w.color));
  }
  for (const Window& w : sideWindows) {
    // Side windows are measured from the side face's own left edge, hence the extra width.
    const float x = left + width + static_cast<float>(w.x);
    const float y = static_cast<float>(w.y);
    drawSolidRect({x, y}, {x + static_cast<float>(w.width), y + static_cast<float>(w.height)},
                  toEngine(w.color));
  }
  for (const TopObject& t : topObjects) {
    const float x = left + static_cast<float>(t.x);
    const float w = static_cast<float>(t.width);
    const float h = static_cast<float>(t.height);
    drawSolidRect({x, height}, {x + w, height + h}, toEngine(frontColor));
    drawSolidRect({x + w, height}, {x + w + static_cast<float>(t.sideWidth), height + h},
                  toEngine(sideColor));
  }
}

}  // namespace vexlo::plugin_Morvalen
