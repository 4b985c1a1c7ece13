/*
 * Adds stair signs to the walls built by the base decorator. The signs are made together in the
 * call where the base has no piece left, from the boundary tiles that decoratePrepare filled. They
 * are kept in a list of their own, so each show, hide and clear call goes to the base first and
 * then to the signs.
 */
#include "game/level/decorators/Room_stairDecorator.h"

#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/rooms/Room_stair.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/decorators/RoomDecoration.h"
#include "game/objects/GameSprite.h"

Room_stairDecorator::~Room_stairDecorator() = default;

void Room_stairDecorator::setSignsVisible(bool visible) {
  for (LevelObject* sign : signs) sign->sprite->setVisible(visible);
}

void Room_stairDecorator::hideBackWall() {
  RoomDecorator::hideBackWall();
  setSignsVisible(false);
}

void Room_stairDecorator::showBackWall() {
  RoomDecorator::showBackWall();
  setSignsVisible(true);
}

// The signs appear here too, although they hang on the back wall. To keep them hidden with that
// wall, hideBackWall must come after this call.
void Room_stairDecorator::showDecorations() {
  RoomDecorator::showDecorations();
  setSignsVisible(true);
}

void Room_stairDecorator::hideDecorations() {
  RoomDecorator::hideDecorations();
  setSignsVisible(false);
}

int Room_stairDecorator::decorateStep(Level* level) {
  if (RoomDecorator::decorateStep(level) != 0) return 1;
  // Only once per load, however often the finished step is asked again.
  if (signs.empty()) makeSigns(level);
  return 0;
}

void Room_stairDecorator::makeSigns(Level* level) {
  auto* stair = dynamic_cast<Room_stair*>(room);
  // Without a stair room, floor or building there are no signs, and the walls are unaffected.
  if (!stair || !stair->floor || !stair->floor->building) return;
  const int dirY = stair->direction.dirY;
  const int i = stair->floor->index;
  const int n = static_cast<int>(stair->floor->building->floors.size());
  // Indices start at 0: of three floors, floor 0 has only up, floor 1 has both and floor 2 only
  // down. A single floor has neither.
  const bool hasUp = i < n - 1;
  const bool hasDown = i > 0;
  using B = BoundaryTile;
  auto sign = [&](const char* picture, vexlo::Vec2f position) {
    auto* decoration = new RoomDecoration();
    decoration->init(level, position, nullptr);
    decoration->sprite->setSprite(picture, {-6, 25});
    decoration->sprite->setFlipX(true);
    decoration->sprite->setVisible(false);
    signs.push_back(decoration);
  };
  for (const BoundaryTile& bt : boundaryTiles) {
    const vexlo::Vec2f g = bt.tile->getTileGroundPos();
    const B::BoundaryType left = bt.getBoundary(-1, 0), right = bt.getBoundary(1, 0),
                          back = bt.getBoundary(0, 1);
    // With dirY 1 the signs go to the back corners, up on the left and down on the right. With
    // dirY -1 both go on a back tile that is open on either side: for a centre at x 75, up stands
    // at 67 and down at 84. A door behind the tile is not a wall, so no sign hangs over it.
    if (dirY == 1) {
      if (left == B::BoundaryWall && back == B::BoundaryWall && hasUp)
        sign("Background/Stairs/StairsSignUp.png", g + vexlo::Vec2f(2, 15));
      if (right == B::BoundaryWall && back == B::BoundaryWall && hasDown)
        sign("Background/Stairs/StairsSignDown.png", g + vexlo::Vec2f(-1, 15));
    } else if (dirY == -1 && left == B::BoundaryOpen && right == B::BoundaryOpen && back == B::BoundaryWall) {
      if (hasUp) sign("Background/Stairs/StairsSignUp.png", g + vexlo::Vec2f(-8, 15));
      if (hasDown) sign("Background/Stairs/StairsSignDown.png", g + vexlo::Vec2f(9, 15));
    }
  }
}

// Emptying the list also lets the next load make signs again, since decorateStep makes them only
// while it is empty.
void Room_stairDecorator::clear(Level* level) {
  RoomDecorator::clear(level);
  for (LevelObject* sign : signs) level->removeObject(sign);
  signs.clear();
}
