// Stair rooms of generated buildings: which stairs they show on which floor,
// their signs, masks and blocked stairs.
#include <gtest/gtest.h>

#include "game/building/Building.h"
#include "game/building/rooms/RoomLoadState.h"
#include "game/building/rooms/Room_stair.h"
#include "game/level/Level.h"
#include "game/level/TileStairs.h"
#include "game/level/decorators/Room_stairDecorator.h"
#include "game/objects/GameDrawRectangleGrad.h"
#include "game/objects/GameSprite.h"

namespace {

// Tallies over one room's tiles; a tile that is not a TileStairs counts as floor.
struct StairCount {
  int up = 0;
  int down = 0;
  int floorTiles = 0;
};

// Counts and checks in one pass: each stairs tile must carry the room's blocked flag for its own
// way, where direction 0 is up and any other value down. The expectations are non-fatal, so the
// tally comes back even after a mismatch. Load the room first: a flushed one has no tiles and
// would pass with zero counts.
StairCount countStairs(const Room_stair& stair) {
  StairCount count;
  for (Tile* tile : stair.loadState->tiles) {
    if (auto* stairs = dynamic_cast<TileStairs*>(tile)) {
      (stairs->direction == 0 ? count.up : count.down) += 1;
      EXPECT_EQ(stairs->orientation, -stair.direction.dirY);
      EXPECT_EQ(stairs->blocked, stairs->direction == 0 ? stair.upBlocked : stair.downBlocked);
    } else {
      count.floorTiles += 1;
    }
  }
  return count;
}

TEST(StairRoomTest, EachFloorShowsOnlyTheStairsItHas) {
  struct Case {
    int floors;
    int floor;
    int up;
    int down;
  };
  // A lone floor has no stairs, the bottom one up, the top one down, a middle one both. The tile
  // total below is then 3, 5, 5... by count of stairs: none 7 - 4 = 3, one 5, both 7.
  for (const Case& c : {Case{1, 0, 0, 0}, Case{3, 0, 1, 0}, Case{3, 1, 1, 1}, Case{3, 2, 0, 1}}) {
    Level level;
    level.init(nullptr, 4242, c.floors);
    int stairRooms = 0;
    for (const auto& room : level.building->floors[c.floor]->rooms) {
      auto* stair = dynamic_cast<Room_stair*>(room.get());
      if (!stair) continue;
      ++stairRooms;
      level.instantShowRoom(stair);
      const StairCount count = countStairs(*stair);
      EXPECT_EQ(count.up, c.up) << c.floors << " floors, floor " << c.floor;
      EXPECT_EQ(count.down, c.down) << c.floors << " floors, floor " << c.floor;
      // Seven places less the centre and the far middle; each missing
      // stairs takes the tile behind it along.
      EXPECT_EQ(count.floorTiles + count.up + count.down, 7 - 2 * (2 - c.up - c.down));
      // With dirY 1 there is one band and one area even when the floor has no stairs; otherwise
      // one of each per stairs.
      const int sides = stair->direction.dirY == 1 ? 1 : c.up + c.down;
      EXPECT_EQ(stair->darkBands.size(), static_cast<std::size_t>(sides));
      EXPECT_EQ(stair->darkAreas.size(), static_cast<std::size_t>(sides));
      EXPECT_TRUE(stair->darkBands.empty() || stair->darkBands[0]->isVisible());
      auto* decorator = dynamic_cast<Room_stairDecorator*>(stair->decorator.get());
      ASSERT_NE(decorator, nullptr);
      // No sign points to stairs the floor lacks.
      if (c.up + c.down == 0) {
        EXPECT_TRUE(decorator->signs.empty());
      }
      if (c.up + c.down == 2) {
        EXPECT_GE(decorator->signs.size(), 2u);
      }
      stair->hideRoomWithTimer(&level);  // stairs hide at once
      EXPECT_FALSE(stair->hideTimerActive);
      for (Tile* tile : stair->loadState->tiles) EXPECT_FALSE(tile->sprite->isVisible());
      // Taken before the flush empties the list; the second show must make as many again.
      const std::size_t signs = decorator->signs.size();
      stair->flushRoom(&level);
      EXPECT_TRUE(stair->darkBands.empty());
      EXPECT_TRUE(decorator->signs.empty());
      EXPECT_TRUE(stair->loadState->tiles.empty());
      level.instantShowRoom(stair);
      EXPECT_EQ(decorator->signs.size(), signs);
    }
    // Without this, a building with no stair room would pass unchecked.
    EXPECT_GE(stairRooms, 1);
  }
}

TEST(StairRoomTest, BlockedStairsAreMarkedOnTheirTiles) {
  Level level;
  level.init(nullptr, 77, 3);
  for (const auto& room : level.building->floors[1]->rooms) {
    auto* stair = dynamic_cast<Room_stair*>(room.get());
    if (!stair) continue;
    // Unloading first makes the show below build the tiles after the flags are set. The flags
    // differ so that swapping up and down would be noticed.
    stair->flushRoom(&level);
    stair->upBlocked = true;
    stair->downBlocked = false;
    level.instantShowRoom(stair);
    countStairs(*stair);  // checks the blocked flags against the room's
    return;
  }
  FAIL() << "no stair room on floor 1";
}

}  // namespace
