// Where the player must stand to use furniture, the balloon the target keeps
// on its object's sprite, and how the level finds the target at her feet.
#include <memory>
#include <vector>

#include "InteractionFixture.h"
#include "engine/ui/Button.h"
#include "game/inventory/PlayerItem.h"
#include "game/actors/zombies/ZombieNormal.h"
#include "game/building/prototypes/InteractionSetup.h"
#include "game/objects/drawing/InteractionBalloon.h"
#include "game/level/Tile.h"
#include "game/level/interactions/InteractionFbDesktop.h"
#include "game/level/interactions/InteractionFinalDesktop.h"
#include "game/level/interactions/InteractionGetItem.h"
#include "game/level/interactions/InteractionLocker.h"
#include "game/level/interactions/InteractionNote.h"
#include "game/level/interactions/InteractionSodaMachine.h"
#include "game/level/interactions/InteractionTarget.h"
#include "game/level/interactions/InteractionTv.h"
#include "game/objects/GameSprite.h"

using vexlo::Vec2f;

namespace {

// Counts taps instead of opening windows, so the balloon and position tests depend on no
// particular kind of target.
struct CountingTarget : InteractionTarget {
  void onClick() override { ++clicks; }
  int clicks = 0;
};

// By default the area is 30 wide, centred on the foot point, and reaches from 30 below it up to
// its level; direction 0 then narrows that to points strictly below.
std::unique_ptr<CountingTarget> frontTarget(vexlo::Rect rect = vexlo::Rect(-15, -30, 30, 30)) {
  auto target = std::make_unique<CountingTarget>();
  target->rect = rect;
  target->directions = {0};
  target->balloonOffset = Vec2f(0, 40);
  return target;
}

}  // namespace

// Two conditions must hold: the point lies in the rect, edges included, and on an allowed side. So
// (0, 0) is within the rect but fails the side test, (0, -30) and (15, -1) pass on the edge, and
// (0, -31) and (15.5, -1) are outside.
TEST_F(InteractionFixture, ThePlayerMustStandInFrontOfTheFootPointNotLevelWithIt) {
  auto prototype = BlockingObjectPrototype::create(BlockingObjectPrototype::TVTable);
  prototype->interactionTarget = frontTarget();
  BlockingObject* tv = makeBlocking(prototype.get(), 1, 1);
  InteractionTarget* target = prototype->interactionTarget.get();
  // The offsets are measured from where the sprite really stands, which need not be the ground
  // point of the tile.
  const Vec2f foot = tv->sprite->getPosition();
  struct Case {
    Vec2f r;
    bool valid;
  } cases[] = {
      {{0, 0}, false},    {{0, -1}, true},      {{0, -30}, true}, {{0, -31}, false},   {{15, -1}, true},
      {{-15, -30}, true}, {{15.5f, -1}, false}, {{0, 1}, false},  {{-16, -10}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(target->isInteractionValid(foot + c.r), c.valid) << c.r.x << "," << c.r.y;

  // The other codes test the other sides of the reference point.
  target->rect = vexlo::Rect(-15, -15, 30, 30);
  // The rect now surrounds the foot point, so points on every side are inside it and only the
  // direction code decides. Code 1 accepts points above.
  target->directions = {1};
  EXPECT_TRUE(target->isInteractionValid(foot + Vec2f(0, 5)));
  EXPECT_FALSE(target->isInteractionValid(foot + Vec2f(0, -5)));
  // One matching code is enough: together these two accept points to the left and to the right,
  // while a point straight above satisfies neither.
  target->directions = {2, 3};
  EXPECT_TRUE(target->isInteractionValid(foot + Vec2f(-5, 0)));
  EXPECT_TRUE(target->isInteractionValid(foot + Vec2f(5, 0)));
  EXPECT_FALSE(target->isInteractionValid(foot + Vec2f(0, 5)));
  // Without any direction no position is accepted, even one inside the rect.
  target->directions.clear();
  EXPECT_FALSE(target->isInteractionValid(foot + Vec2f(0, -5)));
}

TEST_F(InteractionFixture, TheLevelFindsTheTargetInFrontOfFurnitureAndOfWallDecorations) {
  auto table = BlockingObjectPrototype::create(BlockingObjectPrototype::TVTable);
  table->interactionTarget = frontTarget();
  BlockingObject* tv = makeBlocking(table.get(), 1, 1);
  auto board = WallObjectPrototype::create(WallObjectPrototype::Board);
  // The board's area is only 15 deep, so the point 5 below its foot tested further down lies
  // inside it.
  board->interactionTarget = frontTarget(vexlo::Rect(-15, -15, 30, 15));
  WallObject* wall = makeWall(board.get(), 3, 1);

  const Vec2f tvFoot = tv->sprite->getPosition();
  // Below the table, on its own tile and on the tile in front of it.
  EXPECT_EQ(level.getInteractionTarget(tvFoot + Vec2f(0, -2)), table->interactionTarget.get());
  EXPECT_EQ(level.getInteractionTarget(tvFoot + Vec2f(5, -20)), table->interactionTarget.get());
  // One unit above the foot is the wrong side, and 40 below is past the 30 the rect covers; both
  // give null rather than the nearest target.
  EXPECT_EQ(level.getInteractionTarget(tvFoot + Vec2f(0, 1)), nullptr);
  EXPECT_EQ(level.getInteractionTarget(tvFoot + Vec2f(0, -40)), nullptr);
  const Vec2f boardFoot = wall->sprite->getPosition();
  EXPECT_EQ(level.getInteractionTarget(boardFoot + Vec2f(0, -5)), board->interactionTarget.get());
  EXPECT_EQ(level.getInteractionTarget(Vec2f(-100, -100)), nullptr);  // no tile there

  // Furniture without a target, and the furniture's target before the wall's.
  auto plain = BlockingObjectPrototype::create(BlockingObjectPrototype::Lockers);
  makeBlocking(plain.get(), 4, 1);
  EXPECT_EQ(level.getInteractionTarget(level.getTile(4, 1)->getTileGroundPos() + Vec2f(0, -15)), nullptr);
  auto note = WallObjectPrototype::create(WallObjectPrototype::PosterA);
  note->interactionTarget = frontTarget();
  // The poster hangs on the tile the table stands on. The answer for the same point has to stay
  // the table's target.
  makeWall(note.get(), 1, 1);
  EXPECT_EQ(level.getInteractionTarget(tvFoot + Vec2f(0, -2)), table->interactionTarget.get());
}

TEST_F(InteractionFixture, TheBalloonLivesOnTheObjectsSpriteAndTapsReachTheTarget) {
  auto prototype = BlockingObjectPrototype::create(BlockingObjectPrototype::TVTable);
  prototype->interactionTarget = frontTarget();
  // The cast holds because frontTarget makes nothing but CountingTarget objects.
  auto* target = static_cast<CountingTarget*>(prototype->interactionTarget.get());
  BlockingObject* tv = makeBlocking(prototype.get(), 1, 1);
  EXPECT_EQ(target->owner, tv);
  ASSERT_TRUE(target->balloon);
  EXPECT_EQ(target->balloon->getParent(), tv->sprite);
  // The balloon's position is relative to the sprite it hangs on, so it equals balloonOffset and
  // moves with the object.
  EXPECT_EQ(target->balloon->getPosition(), Vec2f(0, 40));
  EXPECT_EQ(target->balloon->iconName, "GUI/Balloon/ellipsis.png");
  EXPECT_EQ(target->balloon->blockedIconName, "GUI/Balloon/x.png");
  // A new balloon starts blocked, even with no zombies about, and stays so until show() looks at
  // the room.
  EXPECT_TRUE(target->blocked);
  // onClicked is called directly, which reaches the target even while it is blocked; what blocking
  // turns off is the button's touch input.
  target->balloon->onClicked();
  EXPECT_EQ(target->clicks, 1);

  // The room is flushed: the balloon goes, the target stays with the prototype.
  level.removeObject(tv);
  // The target outlives the object, so both its balloon and its owner pointer have to be cleared
  // when the object goes, or they would refer to something no longer in the level.
  EXPECT_FALSE(target->balloon);
  EXPECT_EQ(target->owner, nullptr);
  // The old object can still be read here because a removed object waits in the level's recycle
  // bin until that is flushed.
  EXPECT_EQ(tv->sprite->childCount(), 0);
  // Loaded again: a new object, a new balloon, the same target.
  BlockingObject* again = makeBlocking(prototype.get(), 1, 1);
  EXPECT_EQ(target->owner, again);
  ASSERT_TRUE(target->balloon);
  target->balloon->onClicked();
  EXPECT_EQ(target->clicks, 2);

  // A used-up target makes no balloon when its room loads.
  level.removeObject(again);
  // Only enabled is changed; the target itself stays on the prototype and is asked for a balloon
  // again when the object is remade.
  target->enabled = false;
  makeBlocking(prototype.get(), 1, 1);
  EXPECT_FALSE(target->balloon);
  target->show();  // nothing to show, nothing breaks
  target->hide();
}

TEST_F(InteractionFixture, ZombiesInTheRoomBlockTheBalloonUntilThePlayerComesBack) {
  auto prototype = BlockingObjectPrototype::create(BlockingObjectPrototype::TVTable);
  prototype->interactionTarget = frontTarget();
  InteractionTarget* target = prototype->interactionTarget.get();
  makeBlocking(prototype.get(), 1, 1);

  ZombieNormal zombie;
  zombie.room = &roomA;
  ZombieNormal elsewhere;
  elsewhere.room = &roomB;
  // The zombie list and the map of their rooms are filled by hand and have to agree. The zombie in
  // room B is there to show that only those in the balloon's own room count.
  level.zombies = {&elsewhere, &zombie};
  level.zombieRooms = {{&elsewhere, elsewhere.room}, {&zombie, zombie.room}};
  EXPECT_TRUE(level.areZombiesInRoom(&roomA));
  target->show();
  EXPECT_TRUE(target->blocked);

  // The last zombie of the room dies: still blocked while the balloon stays up.
  level.zombies = {&elsewhere};
  level.zombieRooms = {{&elsewhere, elsewhere.room}};
  EXPECT_FALSE(level.areZombiesInRoom(&roomA));
  // The room is looked at when the balloon is shown, not continuously, so emptying the lists alone
  // changes nothing.
  EXPECT_TRUE(target->blocked);
  // Hiding and showing again stands for the player walking away and returning, which makes the
  // target check the room afresh.
  target->hide();
  target->show();
  EXPECT_FALSE(target->blocked);
  // The zombies are locals of this test while the level belongs to the fixture and lives longer,
  // so their pointers must leave the level before the test ends.
  level.zombies.clear();
  level.zombieRooms.clear();
}

TEST_F(InteractionFixture, ClearingTheRoomTurnsTheBalloonShownUsableAtOnce) {
  auto prototype = BlockingObjectPrototype::create(BlockingObjectPrototype::TVTable);
  prototype->interactionTarget = frontTarget();
  InteractionTarget* target = prototype->interactionTarget.get();
  makeBlocking(prototype.get(), 1, 1);
  // A second table in the same room whose balloon is never shown, to tell apart targets that are
  // up from those that are not.
  auto otherPrototype = BlockingObjectPrototype::create(BlockingObjectPrototype::TVTable);
  otherPrototype->interactionTarget = frontTarget();
  InteractionTarget* away = otherPrototype->interactionTarget.get();
  makeBlocking(otherPrototype.get(), 2, 1);

  ZombieNormal zombie;
  zombie.room = &roomA;
  level.zombies = {&zombie};
  level.zombieRooms = {{&zombie, zombie.room}};
  target->show();  // she stands in front of it: the x
  ASSERT_TRUE(target->blocked);
  ASSERT_FALSE(target->balloon->getButton()->isTouchEnabled());

  // The room's last zombie dies while she waits there.
  level.zombies.clear();
  level.zombieRooms.clear();
  // Taking the zombie out of the lists does not tell anyone; the room's notification is what makes
  // the balloon already on display usable, without the hide and show needed otherwise.
  roomA.onCleared();
  EXPECT_FALSE(target->blocked);
  EXPECT_TRUE(target->balloon->getButton()->isTouchEnabled());
  // A balloon that is not up stays down.
  EXPECT_FALSE(away->balloon->isVisible() && away->balloon->getButton()->isTouchEnabled());
  // The hidden target stays blocked although its room is clear, since it will check the room when
  // it is next shown.
  EXPECT_TRUE(away->blocked);
}

TEST_F(InteractionFixture, ATargetKeepsItsStateWhileItsRoomIsUnloaded) {
  auto prototype = BlockingObjectPrototype::create(BlockingObjectPrototype::TVTable);
  auto tv = std::make_unique<InteractionTv>();
  tv->text = "the code is 42";
  tv->unlocked = true;
  tv->rect = vexlo::Rect(-15, -30, 30, 30);
  tv->directions = {0};
  // After the move the local pointer is null, so the target is reached through the prototype from
  // here on.
  prototype->interactionTarget = std::move(tv);
  // Makes the object and removes it again at once, which is what unloading the room does to it.
  level.removeObject(makeBlocking(prototype.get(), 1, 1));
  makeBlocking(prototype.get(), 1, 1);
  // The tap goes straight to the message: unlocked was kept, so no opening window and no
  // advertisement come first.
  prototype->interactionTarget->balloon->onClicked();
  EXPECT_EQ(frontTitle(), "Secret message!");
}

TEST_F(InteractionFixture, TheLevelMakesTheTargetGenerationChoseOnceAndKeepsItAcrossReloads) {
  // Pairs each kind with a check of the class expected for it. The lambdas capture nothing, so
  // they convert to plain function pointers.
  struct Case {
    InteractionSetup::Kind kind;
    bool (*isKind)(InteractionTarget*);
  } cases[] = {
      {InteractionSetup::Tv, [](InteractionTarget* t) { return dynamic_cast<InteractionTv*>(t) != nullptr; }},
      {InteractionSetup::Note,
       [](InteractionTarget* t) { return dynamic_cast<InteractionNote*>(t) != nullptr; }},
      {InteractionSetup::SodaMachine,
       [](InteractionTarget* t) { return dynamic_cast<InteractionSodaMachine*>(t) != nullptr; }},
      {InteractionSetup::Locker,
       [](InteractionTarget* t) { return dynamic_cast<InteractionLocker*>(t) != nullptr; }},
      {InteractionSetup::GetItem,
       [](InteractionTarget* t) { return dynamic_cast<InteractionGetItem*>(t) != nullptr; }},
      {InteractionSetup::FbDesktop,
       [](InteractionTarget* t) { return dynamic_cast<InteractionFbDesktop*>(t) != nullptr; }},
      {InteractionSetup::FinalDesktop,
       [](InteractionTarget* t) { return dynamic_cast<InteractionFinalDesktop*>(t) != nullptr; }},
  };
  // The objects outlive the loop in the level; so do their prototypes.
  std::vector<std::unique_ptr<BlockingObjectPrototype>> prototypes;
  int col = 0;
  for (const Case& c : cases) {
    prototypes.push_back(BlockingObjectPrototype::create(BlockingObjectPrototype::TVTable));
    BlockingObjectPrototype* prototype = prototypes.back().get();
    // Every field is filled for every kind, though only some targets use them all: the text is
    // checked for the TV and the note, the surface for the note, the item type for the item
    // locker.
    InteractionSetup setup;
    setup.kind = c.kind;
    setup.rect = vexlo::Rect(-15, -15, 30, 15);
    setup.offset = Vec2f(1, 2);
    setup.balloonOffset = Vec2f(-5, 35);
    setup.directions = {0, 2};
    setup.text = "Room 4";
    setup.surface = "posts";
    setup.unlocked = true;
    setup.itemType = PlayerItem::ColdSoftDrink;
    prototype->interaction = setup;
    // Setting up the choice creates nothing yet; the target appears when the object is first made
    // in the level.
    EXPECT_EQ(prototype->interactionTarget, nullptr);

    // Gives each kind its own tile: the first six go along row 0, and the seventh, with col at 6,
    // lands on (0, 1).
    BlockingObject* object = makeBlocking(prototype, col % 6, col / 6);
    InteractionTarget* target = prototype->interactionTarget.get();
    ASSERT_NE(target, nullptr) << c.kind;
    EXPECT_TRUE(c.isKind(target)) << c.kind;
    EXPECT_EQ(target->owner, object);
    EXPECT_EQ(target->rect.origin, setup.rect.origin);
    EXPECT_EQ(target->rect.size.height, setup.rect.size.height);
    EXPECT_EQ(target->offset, setup.offset);
    EXPECT_EQ(target->balloonOffset, setup.balloonOffset);
    EXPECT_EQ(target->directions, setup.directions);
    if (auto* tv = dynamic_cast<InteractionTv*>(target)) {
      EXPECT_EQ(tv->text, "Room 4");
      EXPECT_TRUE(tv->unlocked);
    }
    if (auto* note = dynamic_cast<InteractionNote*>(target)) {
      EXPECT_EQ(note->text, "Room 4");
      EXPECT_EQ(note->surface, "posts");
      EXPECT_TRUE(note->unlocked);
    }
    if (auto* item = dynamic_cast<InteractionGetItem*>(target)) {
      EXPECT_EQ(item->itemType, PlayerItem::ColdSoftDrink);
    }

    // A used target keeps its state when the object is made again after a flush.
    target->enabled = false;
    level.removeObject(object);
    prototype->instance = nullptr;
    makeBlocking(prototype, col % 6, col / 6);
    // Comparing the address shows that the second object took over the existing target rather than
    // having the level build another.
    EXPECT_EQ(prototype->interactionTarget.get(), target) << c.kind;
    EXPECT_FALSE(prototype->interactionTarget->enabled);
    ++col;
  }
}
