/*
 * Shows the explored part of a floor in a panel, scaled to fit and centred. init() builds the
 * panel, measures the seen rooms, picks a cell size and has drawFloor() paint rooms, walls, doors,
 * the trail and her position, in that order, so later marks lie on top. A click on the panel or
 * the back key only sets closeRequested; update() acts on it in the next frame. The floor, its
 * record and her position must be in place before init(), which draws the map just once.
 */
#include "game/map/FloorMapWindow.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/render/DrawNode.h"
#include "engine/ui/Layout.h"
#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/Room_stair.h"
#include "game/core/GameEngine.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"

namespace vexlo::plugin_Morvalen {

namespace {

// Fill for rooms she has only looked into; kWalked is for those she stood in. Stair rooms use
// kStair or kBlocked whether visited or not.
constexpr engine::Color4F kSeen{0.27f, 0.31f, 0.36f, 1.0f};
constexpr engine::Color4F kWalked{0.45f, 0.50f, 0.55f, 1.0f};
constexpr engine::Color4F kWall{0.07f, 0.07f, 0.11f, 1.0f};
constexpr engine::Color4F kDoor{0.93f, 0.87f, 0.47f, 1.0f};
constexpr engine::Color4F kStair{0.33f, 0.58f, 0.36f, 1.0f};
constexpr engine::Color4F kBlocked{0.70f, 0.22f, 0.22f, 1.0f};
constexpr engine::Color4F kTrail{0.95f, 0.58f, 0.23f, 1.0f};
constexpr engine::Color4F kHer{1.0f, 1.0f, 1.0f, 1.0f};

// The map area inside the panel, in view units.
constexpr float kAreaWidth = 196.0f;
constexpr float kAreaHeight = 210.0f;

// Smallest box of cells around everything added. It starts inside out, so the first add() sets
// both ends, and with nothing added minCol stays above maxCol, which is what empty() tests.
struct Bounds {
  int minCol = INT_MAX, minRow = INT_MAX, maxCol = INT_MIN, maxRow = INT_MIN;
  void add(int col, int row) {
    minCol = std::min(minCol, col);
    minRow = std::min(minRow, row);
    maxCol = std::max(maxCol, col);
    maxRow = std::max(maxRow, row);
  }
  bool empty() const { return minCol > maxCol; }
};

}  // namespace

std::shared_ptr<FloorMapWindow> FloorMapWindow::create() {
  std::shared_ptr<FloorMapWindow> object(new FloorMapWindow(makeWindowData("FloorMapWindow")));
  adopt(object);
  return object;
}

FloorMapWindow::~FloorMapWindow() = default;

// Side of one cell in whole view units, from the tighter of the two directions. 14 by 10 cells
// give min(14, 21) = 14; 5 by 5 would give 39 and is held to 18. Without columns or rows it
// returns 12 and avoids dividing by zero.
int FloorMapWindow::cellUnits(int columns, int rows) {
  if (columns <= 0 || rows <= 0) return 12;
  const int fit = static_cast<int>(std::min(kAreaWidth / static_cast<float>(columns),
                                            kAreaHeight / static_cast<float>(rows)));
  return std::clamp(fit, 4, 18);
}

void FloorMapWindow::init() {
  const engine::Size stage = gui::stageSize();
  // A repeated init() replaces the old panel instead of stacking a second one on it.
  if (panel) panel->removeFromParent();
  panel = engine::Layout::create(engine::Layout::Type::Absolute);
  panel->setBackgroundImage(boxPicture, true);
  const engine::Size size{stage.width * 0.92f, stage.height * 0.85f};
  panel->setContentSize(size);
  gui::openPanel(*panel);
  panel->setTouchEnabled(true);
  // The panel belongs to the window, so its callback holds only a weak reference: a strong one
  // would keep the window alive through its own child.
  std::weak_ptr<GameObject> weak = self;
  panel->setClickCallback([weak](engine::Widget&) {
    if (auto window = std::static_pointer_cast<FloorMapWindow>(weak.lock())) window->closeRequested = true;
  });
  getNode()->addChild(panel, 0);

  auto title = gui::centredText(floorTitle.empty() ? "Map" : "Map: " + floorTitle, 12);
  title->setPosition(size.width / 2, size.height - 18);
  panel->addChild(title, 2);

  // The part of the floor she has seen, centred in the map area.
  Bounds bounds;
  // Whole rooms count, even when she has only glimpsed them from a doorway.
  for (const Room* room : memory.seen)
    for (const TileCell* cell : room->cells) bounds.add(cell->col, cell->row);
  auto map = engine::DrawNode::create();
  map->setName("floorMap");
  if (!bounds.empty()) {
    const int cols = bounds.maxCol - bounds.minCol + 1;
    const int rows = bounds.maxRow - bounds.minRow + 1;
    const int cell = cellUnits(cols, rows);
    const float left = std::round((size.width - static_cast<float>(cols * cell)) / 2);
    const float bottom = std::round(40.0f + (kAreaHeight - static_cast<float>(rows * cell)) / 2);
    // drawFloor() places cells by their column and row on the whole floor, so the node is shifted
    // back by the first seen one. With minCol 3 and cells of 14 units it moves 42 to the left, and
    // column 3 starts exactly at left.
    map->setPosition(left - static_cast<float>(bounds.minCol * cell),
                     bottom - static_cast<float>(bounds.minRow * cell));
    drawFloor(*map, cell);
  }
  panel->addChild(map, 1);

  auto legend = gui::centredText("white: you   orange: your way\ngreen: stairs   red: shut", 7, 1);
  legend->setPosition(size.width / 2, 22);
  panel->addChild(legend, 2);

  closeRequested = false;
  GameEngine* game = GameEngine::instance();
  backKeyToken = game->onBackKey.registerObserver([this] { closeRequested = true; });
}

void FloorMapWindow::drawFloor(engine::DrawNode& node, int cell) {
  const float s = static_cast<float>(cell);
  auto corner = [s](const TileCell* c) { return engine::Vec2{c->col * s, c->row * s}; };
  // The counters describe a single drawing, so they start again from zero.
  drawnCells = drawnDoors = drawnStairs = drawnBlocked = 0;

  for (const Room* room : memory.seen) {
    const auto* stair = dynamic_cast<const Room_stair*>(room);
    const bool blocked = stair && stair->upBlocked;
    // The stair test comes first, so a visited stair room keeps its stair colour.
    const engine::Color4F fill = stair ? (blocked ? kBlocked : kStair) : memory.hasVisited(room) ? kWalked : kSeen;
    for (const TileCell* c : room->cells) {
      const engine::Vec2 o = corner(c);
      node.drawSolidRect(o, {o.x + s, o.y + s}, fill);
      ++drawnCells;
      if (stair) ++drawnStairs;
      if (blocked) {
        ++drawnBlocked;
        node.drawSegment({o.x + 2, o.y + 2}, {o.x + s - 2, o.y + s - 2}, 1.0f, kWall);
        node.drawSegment({o.x + 2, o.y + s - 2}, {o.x + s - 2, o.y + 2}, 1.0f, kWall);
      }
      // A wall on every side that is not the same room.
      const struct {
        int dc, dr;
        engine::Vec2 a, b;
      } sides[] = {{-1, 0, {o.x, o.y}, {o.x, o.y + s}},
                   {1, 0, {o.x + s, o.y}, {o.x + s, o.y + s}},
                   {0, -1, {o.x, o.y}, {o.x + s, o.y}},
                   {0, 1, {o.x, o.y + s}, {o.x + s, o.y + s}}};
      for (const auto& side : sides) {
        const int col = c->col + side.dc, row = c->row + side.dr;
        const bool inside = col >= 0 && row >= 0 && col < floor->width && row < floor->height;
        // Cells beyond the floor's edge count as no neighbour, which gives the outer sides their
        // wall.
        const TileCell* next = inside ? floor->getTileCell(col, row) : nullptr;
        if (!next || next->room != room) node.drawLine(side.a, side.b, kWall);
      }
    }
  }

  // Doors in the walls she has seen: a bright mark across the shared edge.
  for (const auto& door : floor->doors) {
    if (!door->cellA || !door->cellB) continue;
    // One seen side is enough, so a door can show while the room behind it is still unknown.
    if (!memory.hasSeen(door->cellA->room) && !memory.hasSeen(door->cellB->room)) continue;
    const engine::Vec2 a = corner(door->cellA);
    const int dc = door->cellB->col - door->cellA->col, dr = door->cellB->row - door->cellA->row;
    // Leaves a third of the edge free at both ends: with s = 12 the mark runs from 4 to 8.
    const float third = std::max(1.0f, s / 3);
    if (dc != 0) {
      // The shared edge is on cellA's right when cellB has the higher column, otherwise on its
      // left; the branch below does the same with rows.
      const float x = dc > 0 ? a.x + s : a.x;
      node.drawSegment({x, a.y + third}, {x, a.y + s - third}, 1.5f, kDoor);
    } else {
      const float y = dr > 0 ? a.y + s : a.y;
      node.drawSegment({a.x + third, y}, {a.x + s - third, y}, 1.5f, kDoor);
    }
    ++drawnDoors;
  }

  // The way she came: through the middles of the cells she walked.
  const float k = s / FloorMapRecord::kCellSize;
  // Starts at 1 because each segment joins a cell to the one before it; a trail of one cell draws
  // nothing.
  for (std::size_t i = 1; i < memory.trail.size(); ++i) {
    const engine::Vec2 a{(memory.trail[i - 1]->col + 0.5f) * s, (memory.trail[i - 1]->row + 0.5f) * s};
    const engine::Vec2 b{(memory.trail[i]->col + 0.5f) * s, (memory.trail[i]->row + 0.5f) * s};
    node.drawSegment(a, b, 1.0f, kTrail);
  }
  // k turns world pixels into map units, so her dot shows the exact spot, not the cell's middle.
  // With s = 12, x = 225 becomes 30, halfway across column 2.
  const engine::Vec2 her{position.x * k, position.y * k};
  // The larger dark dot goes first and leaves a rim around the white one: radii 3 and 2 at s = 12,
  // 2 and 1.5 at s = 4.
  node.drawDot(her, std::max(2.0f, s / 4), kWall);
  node.drawDot(her, std::max(1.5f, s / 4 - 1), kHer);
}

void FloorMapWindow::update(float dt) {
  GameGuiInterface::update(dt);
  if (closeRequested) {
    // Cleared before the call, so one request closes once.
    closeRequested = false;
    onClose();
  }
}

}  // namespace vexlo::plugin_Morvalen
