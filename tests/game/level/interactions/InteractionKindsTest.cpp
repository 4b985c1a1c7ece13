// What each kind of target does when its balloon is tapped: the windows it
// queues, what the advertisement and social services are asked, and what
// changes in the run.
#include <memory>

#include "InteractionFixture.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/inventory/PlayerItem.h"
#include "game/objects/drawing/InteractionBalloon.h"
#include "game/gui/windows/GameGuiLocker.h"
#include "game/gui/windows/GameGuiSoda.h"
#include "game/level/Tile.h"
#include "game/level/interactions/InteractionFbDesktop.h"
#include "game/level/interactions/InteractionFinalDesktop.h"
#include "game/level/interactions/InteractionGetItem.h"
#include "game/level/interactions/InteractionLocker.h"
#include "game/level/interactions/InteractionNote.h"
#include "game/level/interactions/InteractionSodaMachine.h"
#include "game/level/interactions/InteractionTv.h"
#include "game/objects/GameSprite.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

using vexlo::Vec2f;

namespace {

// Puts a new Target on the prototype and returns a plain pointer to it. The prototype owns the
// target, so the pointer lasts as long as the prototype does. Call this before making the object,
// since the object's balloon is created for the target the prototype already holds.
template <class Target>
Target* attach(LevelObjectPrototype& prototype) {
  auto owned = std::make_unique<Target>();
  owned->rect = vexlo::Rect(-15, -30, 30, 30);
  // Code 0 accepts a player below the object's foot point, and the rect reaches 30 units down and
  // 15 to either side.
  owned->directions = {0};
  Target* target = owned.get();
  prototype.interactionTarget = std::move(owned);
  return target;
}

}  // namespace

TEST_F(InteractionFixture, ABoardNoteShowsItsTextAtOnceAPosterNoteAsksForAnAdFirst) {
  auto board = WallObjectPrototype::create(WallObjectPrototype::Board);
  auto* boardNote = attach<InteractionNote>(*board);
  boardNote->text = "Meet at the roof";
  boardNote->surface = "posts";
  // An unlocked note skips the advertisement, which is why no call is recorded below.
  boardNote->unlocked = true;
  makeWall(board.get(), 1, 1);
  boardNote->balloon->onClicked();
  EXPECT_EQ(frontTitle(), "Hidden message");
  EXPECT_EQ(frontText(), "There was something handwritten on the posts:\n\nMeet at the roof");
  EXPECT_TRUE(activity->calls.empty());
  // Empties the queue so that the poster's first window is at the front for the checks that
  // follow.
  drainTitles();

  auto poster = WallObjectPrototype::create(WallObjectPrototype::PosterA);
  auto* note = attach<InteractionNote>(*poster);
  note->text = "4 8 15";
  note->surface = "poster";
  makeWall(poster.get(), 2, 1);
  // No advertisement: the fallback, still locked; the next tap starts over.
  note->balloon->onClicked();
  EXPECT_EQ(frontText(), "Let's have a look at this...");
  // Closing the opening message is what leads to the request. No answer is scripted yet, so the
  // bridge returns false and the fallback text is queued.
  closeFront();
  EXPECT_EQ(activity->calls, std::vector<std::string>{"showImageAd"});
  EXPECT_EQ(frontText(), "Nothing interesting here.");
  EXPECT_FALSE(note->unlocked);
  closeFront();
  // An advertisement was shown: the text, and it stays unlocked.
  activity->answers["showImageAd"] = true;
  note->balloon->onClicked();
  // The opening message has a single space for a title, so it shows up as " " ahead of the note
  // itself.
  EXPECT_EQ(drainTitles(), (std::vector<std::string>{" ", "Hidden message"}));
  EXPECT_TRUE(note->unlocked);
  note->balloon->onClicked();
  EXPECT_EQ(frontText(), "There was something handwritten on the poster:\n\n4 8 15");
  // One refused request and one granted; the third tap found the note unlocked and asked for
  // nothing.
  EXPECT_EQ(activity->calls.size(), 2u);
}

TEST_F(InteractionFixture, TheTvPlaysAfterAVideoAdAndGoesDarkWhenTheMessageCloses) {
  auto table = BlockingObjectPrototype::create(BlockingObjectPrototype::TVTable);
  auto* tv = attach<InteractionTv>(*table);
  tv->text = "Floor 7";
  BlockingObject* object = makeBlocking(table.get(), 1, 1);
  // The tap only brings up the opening message; whether the TV plays is settled once that message
  // is closed.
  tv->balloon->onClicked();
  EXPECT_EQ(frontText(), "Let's see if this is working...");
  closeFront();
  EXPECT_EQ(frontTitle(), "Can't turn on the TV.");
  closeFront();
  EXPECT_FALSE(tv->unlocked);

  activity->answers["showVideoAd"] = true;
  tv->balloon->onClicked();
  closeFront();
  // One request for each closed opening message: the refusal left the TV locked, so the second tap
  // had to ask again.
  EXPECT_EQ(activity->calls, (std::vector<std::string>{"showVideoAd", "showVideoAd"}));
  EXPECT_TRUE(tv->unlocked);
  EXPECT_EQ(frontTitle(), "Secret message!");
  EXPECT_EQ(frontText(), "There was a message hidden in the broadcast:\n\nFloor 7");
  // The picture changes on the object's own sprite while the message is up, and closing the
  // message puts the dark one back.
  EXPECT_EQ(object->sprite->getSprite()->frame()->name, "Object/TVTableOn_0000.png");
  closeFront();
  EXPECT_EQ(object->sprite->getSprite()->frame()->name, "Object/TVTable.png");
}

TEST_F(InteractionFixture, ALockerGivesOneItemIntoTheBagOrTheLockerAndThenNoMore) {
  auto lockers = BlockingObjectPrototype::create(BlockingObjectPrototype::Lockers);
  auto* locker = attach<InteractionGetItem>(*lockers);
  BlockingObject* object = makeBlocking(lockers.get(), 1, 1);
  PlayerInventory& inventory = *player.inventory;
  // Fills the bag to its capacity, so the next item has to go to the player's locker.
  for (int i = 0; i < inventory.bagCapacity; ++i) inventory.addItem(PlayerItem::create(PlayerItem::MedKit));
  ASSERT_TRUE(inventory.bagIsFull());

  locker->balloon->onClicked();
  // The test never sets itemType, so the drink is what a new InteractionGetItem gives by default.
  EXPECT_EQ(frontTitle(), "Got " + PlayerItem::getName(PlayerItem::ColdSoftDrink) + "!");
  EXPECT_EQ(frontText(), PlayerItem::getDescription(PlayerItem::ColdSoftDrink));
  ASSERT_EQ(inventory.locker.size(), 1u);
  EXPECT_EQ(inventory.locker[0]->type, PlayerItem::ColdSoftDrink);
  EXPECT_FALSE(locker->enabled);
  EXPECT_FALSE(locker->balloon);
  EXPECT_EQ(object->sprite->childCount(), 0);
  // The balloon is gone by now, so the target is called directly. The count stays at one, the
  // window from the first tap that is still open.
  locker->onClick();  // used up: nothing more
  EXPECT_EQ(manager.queuedCount(), 1u);
  // The room reloads: no balloon for it again in this run.
  level.removeObject(object);
  makeBlocking(lockers.get(), 1, 1);
  EXPECT_FALSE(locker->balloon);
  // A used-up target is still found by position; it only lacks a balloon. The point lies at (45,
  // 25), on the tile in front of the lockers, and within the target's rect.
  EXPECT_EQ(level.getInteractionTarget(level.getTile(1, 1)->getTileGroundPos() + Vec2f(0, -20)), locker);
}

TEST_F(InteractionFixture, ALockerWithBagAndLockerFullSaysSoAndStaysUsable) {
  auto lockers = BlockingObjectPrototype::create(BlockingObjectPrototype::Lockers);
  auto* locker = attach<InteractionGetItem>(*lockers);
  makeBlocking(lockers.get(), 1, 1);
  // With room for one item in each place, the first kit fills the bag and the second goes to the
  // locker, which leaves no space for the drink.
  player.inventory->bagCapacity = 1;
  player.inventory->lockerCapacity = 1;
  player.inventory->addItem(PlayerItem::create(PlayerItem::MedKit));
  player.inventory->addItem(PlayerItem::create(PlayerItem::MedKit));
  locker->balloon->onClicked();
  EXPECT_EQ(frontTitle(), "Inventory full");
  EXPECT_EQ(frontText(), "Can't get item");
  // Failing to hand over the item must not use the target up, or the player could not come back
  // after making room.
  EXPECT_TRUE(locker->enabled);
  EXPECT_TRUE(locker->balloon);
  EXPECT_EQ(player.inventory->bag.size() + player.inventory->locker.size(), 2u);
}

TEST_F(InteractionFixture, TheTargetComputerTellsTheStoryAndCountsTheDiskOnlyOnce) {
  auto desk = BlockingObjectPrototype::create(BlockingObjectPrototype::DesktopSpecialTable);
  auto* computer = attach<InteractionFinalDesktop>(*desk);
  makeBlocking(desk.get(), 1, 1);
  // The tests compare against the count at the start, so they do not depend on what the store
  // holds.
  const int disks = stored->deathDisks;
  computer->balloon->onClicked();
  EXPECT_TRUE(computer->visited);
  // The disk is counted on the tap itself, before any of the story windows is closed.
  EXPECT_EQ(stored->deathDisks, disks + 1);
  // Three messages are closed in turn and the confirmation is dropped without an answer, so the
  // player does not leave the building here.
  EXPECT_EQ(drainTitles(),
            (std::vector<std::string>{"Doktor Death's\nComputer", "Doktor Death's\nComputer",
                                      "Got Doktor Death's\nFloppy Disk!", "<dialog> Leave building?"}));
  // With visited set, the story and the disk are skipped and the question about leaving comes up
  // at once.
  computer->balloon->onClicked();
  EXPECT_EQ(stored->deathDisks, disks + 1);
  EXPECT_EQ(drainTitles(), std::vector<std::string>{"<dialog> Leave building?"});
}

TEST_F(InteractionFixture, ASchoolComputerInvitesFriendsOnlyWithALinkAndAServiceThatCanShowIt) {
  auto desk = BlockingObjectPrototype::create(BlockingObjectPrototype::DesktopTable);
  auto* computer = attach<InteractionFbDesktop>(*desk);
  makeBlocking(desk.get(), 1, 1);
  // Both values are static and shared by every computer, so they are saved here and put back at
  // the end; otherwise later tests would see the last case's link.
  const std::string savedLink = InteractionFbDesktop::appLink, savedPicture = InteractionFbDesktop::previewImageUrl;
  struct Case {
    std::string link, picture;
    bool serviceCanShow, invites;
  };
  // An empty link (the default build's) means the game has no page to invite
  // to: the invitation is not offered even where the service could show one.
  for (const Case& c : {Case{"", "", true, false}, Case{"", "", false, false},
                        Case{"https://invite.test/game", "https://invite.test/p.png", false, false},
                        Case{"https://invite.test/game", "https://invite.test/p.png", true, true},
                        Case{"https://invite.test/game", "", true, true}}) {
    SCOPED_TRACE(c.link + (c.serviceCanShow ? " can show" : " cannot show"));
    InteractionFbDesktop::appLink = c.link;
    InteractionFbDesktop::previewImageUrl = c.picture;
    activity->answers["isAppInviteDialogCanShow"] = c.serviceCanShow;
    // Clears the record of the previous case, so that the last call examined below belongs to this
    // tap.
    activity->calls.clear();
    computer->balloon->onClicked();
    EXPECT_EQ(frontTitle(), "School Computer");
    EXPECT_EQ(frontText(), "This is not the computer I'm looking for...\nMaybe I still could use it for something.");
    closeFront();
    // Searching with rfind from position 0 tests whether the call starts with the name. The empty
    // check has to come first, because back() needs at least one element.
    const bool invited = !activity->calls.empty() && activity->calls.back().rfind("showAppInviteDialog", 0) == 0;
    EXPECT_EQ(invited, c.invites);
    if (c.invites) {
      EXPECT_TRUE(manager.isEmpty());
      // The bridge joins string arguments in call order, so this also fixes that the link is
      // passed before the picture.
      EXPECT_EQ(activity->calls.back(), "showAppInviteDialog " + c.link + " " + c.picture);
    } else {
      EXPECT_EQ(frontText(), "Snap! There is no Internet here.");
      closeFront();
    }
  }
  InteractionFbDesktop::appLink = savedLink;
  InteractionFbDesktop::previewImageUrl = savedPicture;
}

TEST_F(InteractionFixture, TheRedLockerAndTheVendingMachineOpenTheirWindowsAndNeverGetUsedUp) {
  auto red = BlockingObjectPrototype::create(BlockingObjectPrototype::LockersRed);
  auto* locker = attach<InteractionLocker>(*red);
  auto vending = BlockingObjectPrototype::create(BlockingObjectPrototype::PipPopMachine);
  auto* soda = attach<InteractionSodaMachine>(*vending);
  makeBlocking(red.get(), 1, 1);
  makeBlocking(vending.get(), 2, 1);
  // Set to false to show that the locker window opens regardless of the flag that stops an item
  // locker.
  locker->enabled = false;  // neither looks at it
  locker->onClick();
  ASSERT_EQ(manager.queuedCount(), 1u);
  EXPECT_NE(dynamic_cast<vexlo::plugin_Morvalen::GameGuiLocker*>(manager.front()), nullptr);
  // Queueing a window also moves the state machine from gameState to messageState.
  EXPECT_EQ(machine.getCurrentState()->label, "messageState");
  manager.popMessage();
  // The second round would fail if the first tap had used the machine up or taken its balloon
  // away.
  for (int tap = 0; tap < 2; ++tap) {
    soda->balloon->onClicked();
    ASSERT_EQ(manager.queuedCount(), 1u);
    EXPECT_NE(dynamic_cast<vexlo::plugin_Morvalen::GameGuiSoda*>(manager.front()), nullptr);
    manager.popMessage();
  }
  EXPECT_TRUE(soda->enabled);
  EXPECT_TRUE(soda->balloon);
}

TEST_F(InteractionFixture, OnALevelPlayedWithoutTheRunsMessagesTapsChangeNothing) {
  // Cleared before any object is made; the targets get their queue through the level's context, so
  // none of them can find one.
  context.messages = nullptr;
  auto lockers = BlockingObjectPrototype::create(BlockingObjectPrototype::Lockers);
  auto* locker = attach<InteractionGetItem>(*lockers);
  auto desk = BlockingObjectPrototype::create(BlockingObjectPrototype::DesktopSpecialTable);
  auto* computer = attach<InteractionFinalDesktop>(*desk);
  auto poster = WallObjectPrototype::create(WallObjectPrototype::PosterB);
  auto* note = attach<InteractionNote>(*poster);
  makeBlocking(lockers.get(), 1, 1);
  makeBlocking(desk.get(), 2, 1);
  makeWall(poster.get(), 3, 1);
  // If a queue were found, the checks below would prove nothing, so the test stops here in that
  // case.
  ASSERT_EQ(locker->findMessageManager(), nullptr);
  const int disks = stored->deathDisks;
  locker->balloon->onClicked();
  computer->balloon->onClicked();
  note->balloon->onClicked();
  EXPECT_TRUE(locker->enabled);
  EXPECT_TRUE(player.inventory->bag.empty());
  // Neither visited nor the disk count may change without a queue, so a target has to look for the
  // queue before it alters any state.
  EXPECT_FALSE(computer->visited);
  EXPECT_EQ(stored->deathDisks, disks);
  EXPECT_TRUE(activity->calls.empty());
  EXPECT_TRUE(manager.isEmpty());
}
