// What the prototype factories settle: pictures, solid and hit rectangles,
// offsets and shadows, the chair names, loose things joining their furniture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "game/assets/AssetCatalog.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/CuttableObjectPrototype_chair.h"
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "game/building/prototypes/HazardObjectPrototype.h"
#include "game/building/prototypes/WallObjectPrototype.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/level/objects/BlockingObject.h"
#include "game/level/objects/CuttableObject.h"
#include "game/level/objects/FlyingObject.h"
#include "game/level/objects/HazardObject.h"
#include "game/level/objects/LevelObjectMaker.h"
#include "game/level/objects/WallObject.h"

using vexlo::Rect;
using vexlo::Vec2f;

namespace {

// Width and height are compared exactly, with no tolerance, so a factory that computed its
// rectangle instead of storing these literals could fail on rounding alone.
bool sameRect(const Rect& a, const Rect& b) {
  return a.origin == b.origin && a.size.width == b.size.width && a.size.height == b.size.height;
}

// One expected result per kind. The rows below are filled by position, so moving a field here
// silently changes what the two offsets mean, since both are Vec2f.
struct BlockingRow {
  BlockingObjectPrototype::Type type;
  const char* picture;
  Rect rect;
  Vec2f positionOffset;
  float shadowWidth;
  Vec2f shadowOffset;
};

TEST(BlockingObjectPrototype, TableOfKinds) {
  // Each row names its type because a range-for cannot deduce an initializer list from bare
  // braces. Only these rows are tested, so a new kind needs its own row here.
  for (const BlockingRow& row : {
           BlockingRow{
               BlockingObjectPrototype::Lockers, "Object/Lockers.png", {-15, 0, 30, 16}, {0, -8}, 30, {0, 8}},
           BlockingRow{BlockingObjectPrototype::LockersRed,
                       "Object/LockersRed.png",
                       {-15, 0, 30, 16},
                       {0, -8},
                       30,
                       {0, 8}},
           BlockingRow{BlockingObjectPrototype::LockersLeftEnd,
                       "Object/Lockers.png",
                       {-15, 0, 30, 16},
                       {0, -8},
                       32,
                       {-1, 8}},
           BlockingRow{BlockingObjectPrototype::LockersRightEnd,
                       "Object/Lockers.png",
                       {-15, 0, 30, 16},
                       {0, -8},
                       32,
                       {1, 8}},
           BlockingRow{BlockingObjectPrototype::SwordStand,
                       "Object/SwordStand.png",
                       {-15, 0, 30, 16},
                       {0, -2},
                       10,
                       {0, 2}},
           BlockingRow{BlockingObjectPrototype::PipPopMachine,
                       "Object/PipPopMachine_",
                       {-15, 0, 30, 15},
                       {0, 0},
                       30,
                       {0, 8}},
           BlockingRow{BlockingObjectPrototype::StairBlocker,
                       "Object/StairBlocker.png",
                       {-15, -1, 30, 30},
                       {0, -14},
                       19,
                       {-1, 11}},
           BlockingRow{BlockingObjectPrototype::TVTable,
                       "Object/TVTable.png",
                       {-15, 0, 30, 22},
                       {0, -10},
                       28,
                       {0, 4}},
           BlockingRow{BlockingObjectPrototype::DesktopTable,
                       "Object/DesktopTable.png",
                       {-15, 0, 30, 22},
                       {0, -12},
                       28,
                       {0, 4}},
           BlockingRow{BlockingObjectPrototype::DesktopSpecialTable,
                       "Object/DesktopSpecialTable.png",
                       {-15, 0, 30, 22},
                       {0, -12},
                       28,
                       {0, 4}},
       }) {
    auto p = BlockingObjectPrototype::create(row.type);
    EXPECT_EQ(p->picture, row.picture) << row.type;
    EXPECT_TRUE(sameRect(p->rect, row.rect)) << row.type;
    EXPECT_EQ(p->positionOffset, row.positionOffset) << row.type;
    EXPECT_EQ(p->shadow.size.width, row.shadowWidth) << row.type;
    EXPECT_EQ(p->shadowOffset, row.shadowOffset) << row.type;
    // Shared by the whole table rather than stored per row: a kind without a shadow, or with
    // another shadow type, would need a new column.
    EXPECT_TRUE(p->hasShadow);
    EXPECT_EQ(p->shadow.type, 0);
    // The shift of a piece is carried by positionOffset alone; a value here as well would displace
    // the picture twice.
    EXPECT_EQ(p->spriteOffset, Vec2f(0, 0));
    // Only the vending machine is an animation.
    EXPECT_EQ(p->picture.back() == '_', row.type == BlockingObjectPrototype::PipPopMachine) << row.type;
    // Exact comparison works for the speed because 0.5 and 0 are both stored in a float without
    // rounding.
    EXPECT_EQ(p->animationSpeed, row.type == BlockingObjectPrototype::PipPopMachine ? 0.5f : 0.0f);
  }
  // The table holds ten kinds, and 10 is expected to match none of them. The factory must still
  // return an object, not null, with an empty picture and no shadow. Giving a new kind the number
  // 10 breaks these checks.
  auto none = BlockingObjectPrototype::create(static_cast<BlockingObjectPrototype::Type>(10));
  EXPECT_TRUE(none->picture.empty());
  EXPECT_FALSE(none->hasShadow);
}

TEST(CuttableObjectPrototype, TableOfKinds) {
  struct Row {
    CuttableObjectPrototype::Type type;
    const char* picture;
    // Origin first, then size, relative to the piece. Odd widths make the rectangle lopsided:
    // {-10, 0, 21, 15} runs from x -10 to 11, one unit further to the right.
    Rect rect;
    Vec2f positionOffset;
    // Varies here, unlike in the blocking table: the trash can and the potted tree expect 1, the
    // other kinds 0.
    int shadowType;
  };
  for (const Row& row : {
           Row{CuttableObjectPrototype::DeskChair, "Object/DeskChair.png", {-10, 0, 21, 15}, {0, 0}, 0},
           Row{CuttableObjectPrototype::ClassRoomTable,
               "Object/ClassRoomTable.png",
               {-15, 0, 30, 22},
               {0, -12},
               0},
           Row{CuttableObjectPrototype::WaterFountain,
               "Object/WaterFountain.png",
               {-9, 0, 18, 10},
               {0, 8},
               0},
           Row{CuttableObjectPrototype::TrashCan, "Object/TrashCan.png", {-12, -1, 25, 14}, {0, 7}, 1},
           Row{CuttableObjectPrototype::PottedTree, "Object/PottedTree.png", {-9, 0, 19, 8}, {0, -4}, 1},
           Row{CuttableObjectPrototype::Roadblock, "Object/Roadblock.png", {-12, 0, 24, 30}, {0, -14}, 0},
       }) {
    auto p = CuttableObjectPrototype::create(row.type);
    EXPECT_EQ(p->picture, row.picture);
    EXPECT_TRUE(sameRect(p->rect, row.rect)) << row.picture;
    EXPECT_EQ(p->positionOffset, row.positionOffset) << row.picture;
    EXPECT_EQ(p->shadow.type, row.shadowType) << row.picture;
    // The cut point is the same for every row, whatever the height of the solid rectangle.
    EXPECT_EQ(p->cutOrigin, Vec2f(0, 12));
    EXPECT_TRUE(p->hasShadow);
  }
}

TEST(CuttableObjectPrototype_chair, PicturesAndOffsetsByTurn) {
  struct Row {
    // The colour picks the name's prefix: 0 Red, 1 Green, 2 Blue, and 7, which has no name, gives
    // plain Chair. The turns pick the suffix and the offset: sideways -1 is Left and moves x by
    // -2, 1 is Right and moves it by 2, depthwise -1 is Front and 1 is Back.
    int colour, sideways, depthwise;
    const char* picture;
    Vec2f offset;
  };
  for (const Row& row : {Row{0, -1, 0, "Object/chair/RedChairLeft.png", {-2, -8}},
                         Row{1, 1, 0, "Object/chair/GreenChairRight.png", {2, -8}},
                         Row{2, 0, -1, "Object/chair/BlueChairFront.png", {0, -15}},
                         Row{0, 1, 1, "Object/chair/RedChairBack.png", {0, 0}},  // depthwise wins
                         Row{1, 0, 0, "Object/chair/GreenChair.png", {0, 0}},
                         Row{7, 0, 0, "Object/chair/Chair.png", {0, 0}}}) {
    auto p = CuttableObjectPrototype_chair::create(row.colour, row.sideways, row.depthwise);
    EXPECT_EQ(p->picture, row.picture);
    EXPECT_EQ(p->positionOffset, row.offset) << row.picture;
    EXPECT_TRUE(sameRect(p->rect, Rect(-10, 0, 21, 15)));
    EXPECT_EQ(p->shadow.size.width, 16.0f);
    // Factory and catalog each build the name from the same three numbers and have to agree, or a
    // chair would ask for a picture the catalog does not list. Colour 7 is left out of that
    // comparison.
    if (row.colour <= 2) {  // the sheet draws every chair the game names
      EXPECT_EQ(p->picture,
                vexlo::assets::AssetCatalog::chairPicture(row.colour, row.sideways, row.depthwise));
    }
  }
}

TEST(FlyingObjectPrototype, LooseThingsJoinTheirFurnitureAndPaperIsGrey) {
  auto desk = CuttableObjectPrototype::create(CuttableObjectPrototype::ClassRoomTable);
  // Passing the furniture links both ways: the book's address goes into the desk's attached list
  // and the desk becomes its parent, with {3, 4} kept as the position relative to it. Neither link
  // owns anything; the locals here do.
  auto book = FlyingObjectPrototype::create(FlyingObjectPrototype::RedBook, {3, 4}, desk.get());
  auto bucket = FlyingObjectPrototype::create(FlyingObjectPrototype::MopBucket, {0, 0}, nullptr);
  // An assert, not an expect, because the next line indexes the list and must not run when it is
  // empty.
  ASSERT_EQ(desk->attached.size(), 1u);
  EXPECT_EQ(desk->attached[0], book.get());
  EXPECT_EQ(book->parent, desk.get());
  EXPECT_EQ(book->relativePosition, Vec2f(3, 4));
  EXPECT_EQ(book->kickRadius, 15.0f);
  EXPECT_EQ(bucket->spin, -1.0f);
  EXPECT_EQ(bucket->parent, nullptr);
  EXPECT_EQ(FlyingObjectPrototype::create(FlyingObjectPrototype::SpilledBackpack, {}, nullptr)->spriteOffset,
            Vec2f(0, -7));
  // A set drops repeats and sorts, so begin is the darkest shade drawn and rbegin the lightest.
  std::set<int> greys;
  for (int i = 0; i < 200; ++i) {
    auto paper = FlyingObjectPrototype::create(FlyingObjectPrototype::Paper, {}, nullptr);
    EXPECT_EQ(paper->tint.r, paper->tint.g);
    EXPECT_EQ(paper->tint.a, 255);
    greys.insert(paper->tint.r);
  }
  EXPECT_GE(*greys.begin(), 206);
  EXPECT_EQ(*greys.rbegin() <= 255, true);
  // Shows the shade really varies: 206 to 255 allows 50 values, so more than ten among 200 papers
  // is a loose demand, while a fixed tint would give just one.
  EXPECT_GT(greys.size(), 10u);
}

TEST(HazardAndWallPrototypes, DecorativeDrawsStayInTheirRanges) {
  std::set<float> speeds;
  std::set<std::string> posters;
  // Enough draws to see every outcome. With five equally likely values, one given value is missed
  // with chance 0.8 to the power 100, about 2 in 10 billion, so the exact counts below hold in
  // practice.
  for (int i = 0; i < 100; ++i) {
    auto wires = HazardObjectPrototype::create(HazardObjectPrototype::Wires);
    EXPECT_EQ(wires->picture, "Hazard/Wires_");
    EXPECT_EQ(wires->sound, "sfx/electric");
    EXPECT_EQ(wires->spriteOffset, Vec2f(0, -15));
    EXPECT_FALSE(wires->hasShadow);
    speeds.insert(wires->animationSpeed);
    posters.insert(WallObjectPrototype::create(WallObjectPrototype::PosterA)->picture);
  }
  EXPECT_EQ(speeds.size(), 5u);
  // The ends need a tolerance because 0.10 and 0.14 have no exact float form. With five distinct
  // speeds, these bounds pin the range.
  EXPECT_NEAR(*speeds.begin(), 0.10f, 1e-6f);
  EXPECT_NEAR(*speeds.rbegin(), 0.14f, 1e-6f);
  // Five names with both 0 and 4 among them: a draw that ran one too far would make a sixth.
  EXPECT_EQ(posters.size(), 5u);
  EXPECT_TRUE(posters.count("Background/WallDecoration/PosterA/0.png"));
  EXPECT_TRUE(posters.count("Background/WallDecoration/PosterA/4.png"));
  EXPECT_TRUE(HazardObjectPrototype::create(HazardObjectPrototype::Goo)->sound.empty());

  auto sign = WallObjectPrototype::create(WallObjectPrototype::NoSmoking);
  EXPECT_EQ(sign->picture, "Background/WallDecoration/NoSmoking.png");
  EXPECT_EQ(sign->spriteOffset, Vec2f(0, 18));
  EXPECT_EQ(sign->positionOffset, Vec2f(0, 12));
  EXPECT_EQ(WallObjectPrototype::create(WallObjectPrototype::PosterB)->spriteOffset, Vec2f(0, 14));
}

}  // namespace

namespace {

TEST(LevelObjectMaker, EachFurniturePrototypeMakesItsKindAndZombiesAreLeftToTheActors) {
  // The second argument is a null pointer used only for its type. The cast gives null for a wrong
  // kind and for a missing object alike, so one check covers both. The maker hands over a raw
  // pointer, which the unique_ptr frees before the lambda returns.
  auto check = [](LevelObjectPrototype* prototype, auto* expected) {
    std::unique_ptr<LevelObject> object(LevelObjectMaker::makeFurniture(prototype));
    EXPECT_NE(dynamic_cast<decltype(expected)>(object.get()), nullptr);
  };
  // The temporary prototype lives until the end of this full statement, so it outlasts the object
  // made from it inside check.
  check(BlockingObjectPrototype::create(BlockingObjectPrototype::TVTable).get(),
        static_cast<BlockingObject*>(nullptr));
  check(CuttableObjectPrototype_chair::create(0, 0, 1).get(), static_cast<CuttableObject*>(nullptr));
  check(FlyingObjectPrototype::create(FlyingObjectPrototype::Paper, {}, nullptr).get(),
        static_cast<FlyingObject*>(nullptr));
  check(HazardObjectPrototype::create(HazardObjectPrototype::Goo).get(), static_cast<HazardObject*>(nullptr));
  check(WallObjectPrototype::create(WallObjectPrototype::FireEx).get(), static_cast<WallObject*>(nullptr));
  ZombiePrototype zombie(0);
  // Null means "not furniture" here, not an error, so a caller has to test the result before using
  // it. A null prototype gets the same answer.
  EXPECT_EQ(LevelObjectMaker::makeFurniture(&zombie), nullptr);
  EXPECT_EQ(LevelObjectMaker::makeFurniture(nullptr), nullptr);
}

}  // namespace
