// Live level objects in a small hand-made level of two rooms: furniture
// registering on its tile with its shadow, cutting furniture with loose
// things on it, kicked things sliding along walls and staying in their room,
// wall decorations hiding with the back wall.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "game/level/effects/ObjectCut.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "game/building/prototypes/HazardObjectPrototype.h"
#include "game/building/prototypes/WallObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/objects/BlockingObject.h"
#include "game/level/objects/CuttableObject.h"
#include "game/level/objects/FlyingObject.h"
#include "game/level/objects/HazardObject.h"
#include "game/level/objects/WallObject.h"
#include "game/objects/GameSprite.h"

using vexlo::Vec2f;

namespace {

void addPicture(const std::string& name, int w, int h) {
  auto frame = std::make_shared<engine::SpriteFrame>();
  frame->name = name;
  // Four bytes a pixel, all 255: the 30 by 26 table picture takes 3120 bytes.
  frame->texture =
      engine::Texture::fromPixels(w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 255), name);
  frame->rect = engine::Rect(0, 0, float(w), float(h));
  frame->originalSize = engine::Size(float(w), float(h));
  engine::SpriteFrameCache::shared().add(name, frame);
}

// Columns 0..3 belong to room A, 4..5 to room B; rows 0..2. A wall piece
// stands across the top of tile (2, 2).
class LevelObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    addPicture("Object/ClassRoomTable.png", 30, 26);
    for (int col = 0; col < 6; ++col)
      for (int row = 0; row < 3; ++row) {
        auto* tile = new Tile();
        tile->init(col, row, &level);
        tile->room = col < 4 ? &roomA : &roomB;
      }
    // Tiles are 30 units square, so tile (2, 2) covers x 60 to 90 and y 60 to 90, and this rect
    // takes up its top ten units.
    level.getTile(2, 2)->blockingRects.push_back(vexlo::Rect(60, 80, 30, 10));
    cell.room = &roomA;
  }
  // As a room makes an object: at the ground position of its tile.
  template <class Object>
  Object* make(LevelObjectPrototype* prototype, int col, int row) {
    // Sets the prototype's instance only after init, as the link through which things standing on
    // this object can find it. Furniture therefore has to be made before the loose things on it.
    auto* object = new Object();
    object->init(&level, level.getTile(col, row)->getTileGroundPos(), prototype);
    prototype->instance = object;
    return object;
  }
  // Compares addresses without reading the object, so it also works for one that has already left
  // the level.
  bool inLevel(LevelObject* object) const {
    for (const auto& o : level.objects)
      if (o.get() == object) return true;
    return false;
  }

  Level level;
  Room roomA;
  Room roomB;
  TileCell cell;
};

TEST_F(LevelObjectsTest, BlockingFurnitureStandsOnItsTileWithItsShadow) {
  auto prototype = BlockingObjectPrototype::create(BlockingObjectPrototype::Lockers);
  auto* lockers = make<BlockingObject>(prototype.get(), 1, 1);
  const Vec2f ground = level.getTile(1, 1)->getTileGroundPos();
  EXPECT_EQ(lockers->sprite->getName(), "BlockingObject");
  // Ground is (45, 45), so the sprite stands at (45, 37), and its order is that y negated: -37.
  EXPECT_EQ(lockers->sprite->getPosition(), ground + Vec2f(0, -8));
  EXPECT_EQ(lockers->sprite->getOrder(), -37);
  EXPECT_EQ(lockers->sprite->getSpriteAnchor(), vexlo::GameSprite::BOTTOM_CENTER);
  EXPECT_EQ(level.getTile(1, 1)->blocking, lockers);
  EXPECT_EQ(lockers->tile, level.getTile(1, 1));
  // The solid area follows the drawn object.
  EXPECT_EQ(lockers->rect.origin, Vec2f(-15, -8));
  ASSERT_TRUE(lockers->shadow);
  // The two offsets cancel out, which puts the shadow on the ground point although the furniture
  // is drawn 8 lower.
  EXPECT_EQ(lockers->shadow->getPosition(), ground + Vec2f(0, -8) + Vec2f(0, 8));
  ASSERT_EQ(level.floorOverlays.size(), 1u);
  // The overlay carries its room, so the shadow can be told apart from those of other rooms.
  EXPECT_EQ(level.floorOverlays[0].room, &roomA);
  EXPECT_TRUE(lockers->active);
  EXPECT_TRUE(inLevel(lockers));
}

TEST_F(LevelObjectsTest, HazardsAndWallDecorationsRegisterInTheirSlots) {
  auto wires = HazardObjectPrototype::create(HazardObjectPrototype::Wires);
  auto* hazard = make<HazardObject>(wires.get(), 0, 0);
  EXPECT_EQ(level.getTile(0, 0)->hazard, hazard);
  EXPECT_EQ(hazard->sound, "sfx/electric");
  EXPECT_FALSE(hazard->shadow);
  EXPECT_EQ(hazard->sprite->getName(), "HazardObject");

  auto board = WallObjectPrototype::create(WallObjectPrototype::Board);
  auto* wall = make<WallObject>(board.get(), 1, 2);
  EXPECT_EQ(level.getTile(1, 2)->wallObject, wall);
  // The ground of tile (1, 2) is (45, 75), so the board hangs at (45, 87), near the top of its
  // tile.
  EXPECT_EQ(wall->sprite->getPosition(), level.getTile(1, 2)->getTileGroundPos() + Vec2f(0, 12));
  // The decoration follows the notices of its own room, so hiding room B's wall further down must
  // leave it visible.
  roomA.onBackWallHidden();
  EXPECT_FALSE(wall->sprite->isVisible());
  roomA.onBackWallShown();
  EXPECT_TRUE(wall->sprite->isVisible());
  roomB.onBackWallHidden();  // another room's wall
  EXPECT_TRUE(wall->sprite->isVisible());
}

TEST_F(LevelObjectsTest, CuttingFreesTheLooseThingsAndTheFurnitureGoesForGood) {
  auto owned = CuttableObjectPrototype::create(CuttableObjectPrototype::ClassRoomTable);
  // The plain pointers are taken before ownership moves into the cell, because the unique_ptrs are
  // empty afterwards.
  CuttableObjectPrototype* prototype = owned.get();
  auto ownedBook = FlyingObjectPrototype::create(FlyingObjectPrototype::RedBook, {2, 3}, prototype);
  FlyingObjectPrototype* bookPrototype = ownedBook.get();
  cell.addLevelObject(std::move(owned), 1, 1);
  cell.addFlyingObject(std::move(ownedBook), 1, 1);

  auto* desk = make<CuttableObject>(prototype, 1, 1);
  // The book comes second because it attaches itself to the object its parent prototype has
  // produced.
  auto* book = make<FlyingObject>(bookPrototype, 1, 1);
  EXPECT_EQ(level.getTile(1, 1)->cuttable, desk);
  EXPECT_EQ(book->attachedTo, desk);
  EXPECT_EQ(book->sprite->getOrder(), desk->sprite->getOrder());
  EXPECT_EQ(book->sprite->getPosition(), level.getTile(1, 1)->getTileGroundPos() + Vec2f(2, 3));
  EXPECT_EQ(level.getTile(1, 1)->blocking, nullptr);  // loose things take no slot

  // The direction is that of the slash. The cut takes effect at once for the desk and the book,
  // while the desk's sprite stays to carry the effect.
  desk->cut({1, 0});
  EXPECT_TRUE(desk->isCut);
  ASSERT_TRUE(desk->cutEffect);
  EXPECT_EQ(desk->cutEffect->getParent(), desk->sprite);
  EXPECT_EQ(book->attachedTo, nullptr);
  EXPECT_EQ(bookPrototype->parent, nullptr);
  // The cut takes the desk's prototype out of the cell for good, so the local prototype pointer
  // must not be used after this point.
  EXPECT_EQ(desk->prototype, nullptr);
  ASSERT_EQ(cell.objects.size(), 1u);  // only the book's prototype is left
  EXPECT_EQ(cell.objects[0].get(), bookPrototype);
  desk->cut({0, 1});  // a second slash finds nothing to cut

  // The effect runs with the sprite; when it ends the desk leaves the level.
  for (int i = 0; i < 180 && inLevel(desk); ++i) desk->sprite->update(1.0f / 60);
  // The loop allows up to 180 steps of a sixtieth, three seconds, and ends early once the desk is
  // gone. If the effect never finished, the failure would show here instead of in an endless loop.
  EXPECT_FALSE(inLevel(desk));
  // Leaving the level only moves the desk to the recycle bin, so it is not destroyed while its own
  // sprite is still being updated.
  EXPECT_EQ(level.recycleBin.size(), 1u);
  EXPECT_EQ(level.getTile(1, 1)->cuttable, nullptr);
  EXPECT_TRUE(level.floorOverlays.empty());  // its shadow went with it
  level.flushRecycleBin();
}

TEST_F(LevelObjectsTest, AKickedThingSlidesAlongAWallAndStopsInItsRoom) {
  auto paperPrototype = FlyingObjectPrototype::create(FlyingObjectPrototype::BackPack, {0, 0}, nullptr);
  auto* bag = make<FlyingObject>(paperPrototype.get(), 2, 1);  // at (75, 45), below the wall piece
  // A diagonal kick of length one, about 0.71 on each axis, so the bag meets an obstacle on one
  // axis while the other is still open.
  bag->kick(Vec2f(1, 1).getNormalized());
  EXPECT_TRUE(bag->moving);
  EXPECT_GE(bag->speed, 10.0f / 0.15f);
  float lastY = 0;
  // At most 600 steps, ten seconds, so a bag that never slowed down would fail the check after the
  // loop.
  for (int i = 0; i < 600 && bag->moving; ++i) {
    bag->update(1.0f / 60);
    const Vec2f at = bag->sprite->getPosition();
    // Checked after every step, because a bag could pass through a wall or the other room and
    // still end in a valid place.
    EXPECT_TRUE(level.isPositionValid(at));
    EXPECT_EQ(level.getTileAt(at)->room, &roomA) << at.x << "," << at.y;
    lastY = at.y;
  }
  EXPECT_FALSE(bag->moving);
  EXPECT_EQ(bag->speed, 0.0f);
  // It met the wall piece or the room's edge and went on along it.
  const Vec2f end = bag->sprite->getPosition();
  EXPECT_GT(end.x, 75.0f);
  // Row 2 ends at y 90, so the bag has stayed on the floor.
  EXPECT_LT(lastY, 90.0f);
  EXPECT_LT(end.x, 120.0f);  // room B starts at x = 120
}

TEST_F(LevelObjectsTest, AThingPinnedInACornerStopsAtOnce) {
  auto prototype = FlyingObjectPrototype::create(FlyingObjectPrototype::MopBucket, {14.9f, 14.9f}, nullptr);
  auto* bucket =
      make<FlyingObject>(prototype.get(), 3, 2);  // (119.9, 89.9): room B to the right, no floor below
  // Only 0.1 is left on either axis before room B at x 120 and the end of the floor at y 90.
  // Neither a diagonal step nor a slide along one axis is possible, so the bag's rule of sliding
  // on has nowhere to go.
  bucket->kick(Vec2f(1, 1).getNormalized());
  bucket->update(1.0f / 60);
  EXPECT_FALSE(bucket->moving);
  // The position is exactly the starting one, so a refused step must not be applied even in part.
  EXPECT_EQ(bucket->sprite->getPosition(), Vec2f(105, 75) + Vec2f(14.9f, 14.9f));
}

TEST_F(LevelObjectsTest, LooseThingsOnFurnitureIgnoreKicks) {
  auto owned = CuttableObjectPrototype::create(CuttableObjectPrototype::ClassRoomTable);
  auto bookPrototype = FlyingObjectPrototype::create(FlyingObjectPrototype::Paper, {0, 0}, owned.get());
  auto* desk = make<CuttableObject>(owned.get(), 1, 1);
  auto* paper = make<FlyingObject>(bookPrototype.get(), 1, 1);
  // The kick test means something only if the paper is attached, so the test stops here if it is
  // not.
  ASSERT_EQ(paper->attachedTo, desk);
  paper->kick({1, 0});
  const Vec2f before = paper->sprite->getPosition();
  paper->update(1.0f / 60);
  EXPECT_EQ(paper->sprite->getPosition(), before);
}

TEST_F(LevelObjectsTest, FurnitureStopsWalkersAndOnlyBlockingFurnitureStopsASlash) {
  auto lockers = BlockingObjectPrototype::create(BlockingObjectPrototype::Lockers);
  make<BlockingObject>(lockers.get(), 0, 1);  // ground (15, 45); solid x 0..30, y 37..53
  auto table = CuttableObjectPrototype::create(CuttableObjectPrototype::ClassRoomTable);
  auto* desk = make<CuttableObject>(table.get(), 1, 1);  // ground (45, 45); hit x 30..60, y 33..55

  // All three are worked out from the rects above: (45, 40) is inside the desk's, and (45, 58) is
  // on the same tile but three units above it, so the rect decides and not the tile.
  const Vec2f atLockers(15, 45), atDesk(45, 40), free(45, 58);
  EXPECT_FALSE(level.isPositionValid(atLockers));
  EXPECT_FALSE(level.isPositionValidForAttack(atLockers));
  EXPECT_FALSE(level.isPositionValid(atDesk));
  // Walking and slashing use different checks: the desk stops a walker but lets a slash through to
  // cut it, while the lockers stop both.
  EXPECT_TRUE(level.isPositionValidForAttack(atDesk));
  EXPECT_TRUE(level.isPositionValid(free));
  EXPECT_EQ(level.getAttackData(atDesk).cuttable, desk);
  EXPECT_EQ(level.getAttackData(free).cuttable, nullptr);
  // The lockers fill a different slot of the tile, so a slash there finds nothing to cut.
  EXPECT_EQ(level.getAttackData(atLockers).cuttable, nullptr);
  // No tile exists that far out, and the query has to answer with no furniture at all.
  EXPECT_EQ(level.getAttackData({500, 500}).cuttable, nullptr);

  desk->cut({1, 0});
  // The way is free as soon as the desk is cut, before its effect has run and while it is still in
  // the level.
  EXPECT_TRUE(level.isPositionValid(atDesk));
  EXPECT_EQ(level.getAttackData(atDesk).cuttable, nullptr);
  // Removes the desk directly instead of running the effect to its end; the tile's slot has to be
  // cleared on this path too.
  level.removeObject(desk);
  EXPECT_EQ(level.getTile(1, 1)->cuttable, nullptr);
  level.flushRecycleBin();
}

TEST_F(LevelObjectsTest, ACutPieceOutlivingItsTileEndsWithoutTouchingIt) {
  auto table = CuttableObjectPrototype::create(CuttableObjectPrototype::DeskChair);
  auto* chair = make<CuttableObject>(table.get(), 2, 0);
  chair->cut({0, 1});
  // The tile goes while the chair is still in the level, so the end of the effect has no tile to
  // clear.
  level.removeTile(2, 0);  // the room is flushed while the pieces blink
  EXPECT_EQ(chair->standingTile(), nullptr);
  // The effect is driven through the sprite, and the loop stops when the chair reaches the recycle
  // bin, after at most three seconds.
  for (int i = 0; i < 180 && !level.recycleBin.size(); ++i) chair->sprite->update(1.0f / 60);
  EXPECT_EQ(level.recycleBin.size(), 1u);
  level.flushRecycleBin();
}

}  // namespace
