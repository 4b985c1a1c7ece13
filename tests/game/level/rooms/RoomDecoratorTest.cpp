// The walls a room gets: wallpaper, wall cuts, door frames and the solid
// borders of its tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/building/architects/Architect.h"
#include "game/level/Tile.h"
#include "game/level/decorators/DoorDecorator.h"
#include "game/level/decorators/RoomDecorator.h"
#include "game/level/decorators/WallcutDecorator.h"
#include "game/level/decorators/WallpaperDecorator.h"
#include "game/level/objects/LevelObject.h"
#include "game/objects/GameSprite.h"
#include "tests/game/level/rooms/RoomFixture.h"

namespace {

struct ClassroomLook : Architect {
  explicit ClassroomLook(Room* target) : Architect(target) {
    setPictures("Background/Wallpaper/Wallpaper2.png", "Background/Wallpaper/WallpaperCorner2.png",
                "Background/Wallpaper/Wallpaper2_cut.png", "Background/Wallpaper/WallpaperCorner2_cut.png",
                "Background/Floor/WoodFloor.png");
  }
};

class RoomDecoratorTest : public ::testing::Test, protected RoomFixture {
 protected:
  const std::vector<DecorationPrototype>& wallpaper() { return A->decorator->wallpaperDecorator->prototypes; }
  const std::vector<DecorationPrototype>& wallcut() { return A->decorator->wallcutDecorator->prototypes; }
  static int countAtY(const std::vector<DecorationPrototype>& list, float y,
                      const std::string& picture = "") {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const DecorationPrototype& p) {
      return p.position.y == y && (picture.empty() || p.picture == picture);
    }));
  }
};

// A is one cell high: tile rows 3 (front), 4 (middle) and 5 (back), ground y 105, 135, 165.
TEST_F(RoomDecoratorTest, AOneCellHighRoomHasWallpaperBehindCutWallInFrontAndSidesInTheMiddle) {
  A->architect = std::make_unique<ClassroomLook>(A);
  load(A);
  const std::string wall = "Background/Wallpaper/Wallpaper2.png";
  const std::string cut = "Background/Wallpaper/Wallpaper2_cut.png";
  EXPECT_EQ(countAtY(wallpaper(), 165 + 15, wall), 6);
  EXPECT_EQ(countAtY(wallpaper(), 105 - 14, cut), 6);  // the classroom's own cut wallpaper
  EXPECT_EQ(countAtY(wallpaper(), 135 + 15) + countAtY(wallpaper(), 135 - 14), 0);
  // The middle row: only the cut side pieces at its ends, here the left one
  // alone, since the right end is the door to C.
  EXPECT_EQ(countAtY(wallcut(), 135 - 13), 1);
  EXPECT_EQ(countAtY(wallcut(), 135 - 13, "Background/WallCut/CutWallSide.png"), 1);
  for (const auto& p : wallcut()) {
    if (p.position.y == 135 - 13) {
      EXPECT_EQ(p.position.x, 105 - 17);
    }
  }
  EXPECT_EQ(countAtY(wallcut(), 135 + 13), 0);
}

TEST_F(RoomDecoratorTest, BackWallEndsCarryShadowsOnTheirOuterSide) {
  load(A);
  std::vector<int> kinds;
  for (const auto& p : wallpaper())
    if (p.picture == "Background/Wallpaper/Wallpaper1.png") kinds.push_back(p.kind);
  EXPECT_EQ(kinds, (std::vector<int>{2, 1, 1, 1, 1, 3}));
  // A back wall one tile wide, walls on both sides: the left shadow only.
  BoundaryTile single(level.getTile(3, 5));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) single.setBoundary(dx, dy, BoundaryTile::BoundaryOpen);
  single.setBoundary(0, 1, BoundaryTile::BoundaryWall);
  single.setBoundary(-1, 0, BoundaryTile::BoundaryWall);
  single.setBoundary(1, 0, BoundaryTile::BoundaryWall);
  std::vector<BoundaryTile> one{single};
  WallpaperDecorator decorator;
  decorator.decoratePrepare(&level, one);
  ASSERT_FALSE(decorator.prototypes.empty());
  EXPECT_EQ(decorator.prototypes.front().kind, 2);
}

TEST_F(RoomDecoratorTest, TheTopDoorFrameGoesWithTheBackWall) {
  load(B);
  load(A);
  const auto& doors = A->decorator->doorDecorator;
  ASSERT_EQ(doors->prototypes.size(), 1u);
  EXPECT_EQ(doors->prototypes[0].picture, "Background/Door/DoorA.png");
  EXPECT_EQ(doors->prototypes[0].position, vexlo::Vec2f(135, 180));
  ASSERT_EQ(doors->backDecorations.size(), 1u);
  // B's door is in its bottom edge: a cut frame in front, which stays.
  const auto& bDoors = B->decorator->doorDecorator;
  ASSERT_EQ(bDoors->frontDecorations.size(), 1u);
  EXPECT_EQ(bDoors->prototypes[0].picture, "Background/Door/DoorA_cut.png");

  A->showRoom(&level);
  B->showRoom(&level);
  EXPECT_TRUE(doors->backDecorations[0]->sprite->isVisible());
  A->decorator->hideBackWall();
  B->decorator->hideBackWall();
  EXPECT_FALSE(doors->backDecorations[0]->sprite->isVisible());
  EXPECT_TRUE(bDoors->frontDecorations[0]->sprite->isVisible());
  for (LevelObject* piece : A->decorator->wallpaperDecorator->frontDecorations)
    EXPECT_TRUE(piece->sprite->isVisible());
}

TEST_F(RoomDecoratorTest, TilesGetSolidPiecesTowardWallsAndNoneTowardADoor) {
  load(A);
  auto origins = [&](int col, int row) {
    std::vector<vexlo::Vec2f> list;
    for (const auto& r : level.getTile(col, row)->blockingRects) {
      EXPECT_EQ(r.size.width, 30);
      EXPECT_EQ(r.size.height, 30);
      list.push_back(r.origin);
    }
    return list;
  };
  // Top-left corner (ground 105, 165): walls left, behind, and on the
  // three diagonals outside the room.
  EXPECT_EQ(origins(3, 5),
            (std::vector<vexlo::Vec2f>{{72, 125}, {72, 150}, {72, 175}, {90, 175}, {108, 175}}));
  // The top door tile (ground 135, 165): the diagonals behind, nothing toward the door.
  EXPECT_EQ(origins(4, 5), (std::vector<vexlo::Vec2f>{{102, 175}, {138, 175}}));
  // A middle tile has none.
  EXPECT_TRUE(origins(4, 4).empty());
  EXPECT_FALSE(level.isPositionValid({101, 160}));  // inside the left wall's 12 units
  EXPECT_TRUE(level.isPositionValid({103, 160}));
  EXPECT_FALSE(level.isPositionValid({110, 176}));  // the back wall's 5 units
  EXPECT_TRUE(level.isPositionValid({110, 174}));
  EXPECT_TRUE(level.isPositionValid({135, 178}));  // the doorway stays open
}

}  // namespace
