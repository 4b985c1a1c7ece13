// The floor map of a generated run: it remembers exactly the rooms shown to
// her and the cells she walked, the window draws those and nothing else, and
// the world waits while it is open.
#include <gtest/gtest.h>


#include <algorithm>
#include <memory>
#include <set>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/KeyCode.h"
#include "game/actors/player/Player.h"
#include "game/actors/zombies/Zombie.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/run/GameSceneContext.h"
#include "game/gui/GuiMessageManager.h"
#include "game/level/Level.h"
#include "game/map/FloorMapRecord.h"
#include "game/map/FloorMapWindow.h"
#include "game/objects/GameSprite.h"
#include "tests/game/run/RunStart.h"

using vexlo::GameEngine;
using vexlo::Vec2f;
using vexlo::plugin_Morvalen::FloorMapRecord;
using vexlo::plugin_Morvalen::FloorMapWindow;

namespace {

class FloorMap : public ScratchRun {
 protected:
  const FloorMapRecord::Floor& memory() {
    const FloorMapRecord* record = context->getMapRecord();
    EXPECT_NE(record, nullptr);
    const FloorMapRecord::Floor* floor = record->floor(record->currentFloor());
    EXPECT_NE(floor, nullptr);
    return *floor;
  }
  static Vec2f middleOf(const TileCell* cell) {
    return {FloorMapRecord::kCellSize * (cell->col + 0.5f), FloorMapRecord::kCellSize * (cell->row + 0.5f)};
  }
};

TEST_F(FloorMap, RemembersTheRoomsShownToHerAndTheCellsSheWalked) {
  Room* start = level->building->startCell->room;
  const FloorMapRecord::Floor& first = memory();
  EXPECT_TRUE(first.hasVisited(start));
  ASSERT_FALSE(first.trail.empty());
  EXPECT_EQ(first.trail.back()->room, start);

  // Looking through a doorway shows the room behind it: seen, not walked.
  std::vector<Room*> neighbours = start->getConnectedRooms();
  ASSERT_FALSE(neighbours.empty());
  Room* next = neighbours.front();
  level->instantShowRoom(next);
  frames(1);
  EXPECT_TRUE(memory().hasSeen(next));
  EXPECT_FALSE(memory().hasVisited(next));

  // Standing in it: walked, and its cell joins the way she came.
  player->sprite->setPosition(middleOf(next->cells.front()));
  frames(1);
  EXPECT_TRUE(memory().hasVisited(next));
  EXPECT_EQ(memory().trail.back(), next->cells.front());

  // Nothing she has not been shown: every room remembered is one she stood
  // in or one a door away from such a room.
  for (const Room* room : memory().seen) {
    bool near = memory().hasVisited(room);
    for (const Room* walked : memory().visited) near = near || walked->hasDoorTo(room);
    EXPECT_TRUE(near) << "a room two doors away is on the map";
  }
  const std::size_t onFloor = start->floor->rooms.size();
  EXPECT_LT(memory().seen.size(), onFloor) << "not the whole floor";
}

TEST_F(FloorMap, TabOpensAMapOfWhatWasSeenWhileTheWorldWaitsAndClosesIt) {
  Room* start = level->building->startCell->room;
  Room* next = start->getConnectedRooms().front();
  level->instantShowRoom(next);
  frames(2);

  GameEngine::instance()->onKeyPressed(engine::kKeyTab);
  ASSERT_TRUE(context->isMapOpen());
  const std::shared_ptr<FloorMapWindow> window = context->getMapWindow();
  int cells = 0;
  std::set<const Door*> doors;
  for (const Room* room : memory().seen) {
    cells += static_cast<int>(room->cells.size());
    for (const Door* door : room->doors) doors.insert(door);
  }
  EXPECT_EQ(window->drawnCells, cells) << "every cell of the rooms seen, and no other";
  EXPECT_EQ(window->drawnDoors, static_cast<int>(doors.size()));

  // The world waits: she and every zombie stay where they are.
  const Vec2f her = player->getPosition();
  std::vector<Vec2f> zombies;
  for (Zombie* z : level->zombies) zombies.push_back(z->getPosition());
  engine::EventDispatcher::shared().keyPressed(engine::kKeyRight);
  frames(60);
  engine::EventDispatcher::shared().keyReleased(engine::kKeyRight);
  EXPECT_EQ(player->getPosition(), her);
  for (std::size_t i = 0; i < zombies.size(); ++i) EXPECT_EQ(level->zombies[i]->getPosition(), zombies[i]);

  GameEngine::instance()->onKeyPressed(engine::kKeyTab);
  frames(2);
  EXPECT_FALSE(context->isMapOpen());
  EXPECT_TRUE(context->getMessageManager()->isEmpty());

  // The back key closes it too, and does not ask to leave the run.
  context->openMap();
  ASSERT_TRUE(context->isMapOpen());
  GameEngine::instance()->onBackKey();
  frames(2);
  EXPECT_FALSE(context->isMapOpen());
  EXPECT_TRUE(context->getMessageManager()->isEmpty());
}

TEST(FloorMapWindowTest, TheCellSizeFitsTheFloorInWholeUnitsAndStaysReadable) {
  EXPECT_EQ(FloorMapWindow::cellUnits(3, 3), 18);   // a single room is not drawn huge
  EXPECT_EQ(FloorMapWindow::cellUnits(14, 15), 14);
  EXPECT_EQ(FloorMapWindow::cellUnits(20, 20), 9);  // 196 / 20 and 210 / 20, whole
  EXPECT_EQ(FloorMapWindow::cellUnits(100, 100), 4);
  EXPECT_EQ(FloorMapWindow::cellUnits(0, 5), 12);
}

}  // namespace
