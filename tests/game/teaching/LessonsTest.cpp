// The one-time notes in a generated run: each waits for a calm moment, shows
// once, never again on the same stored data, and again once forgotten.
#include <gtest/gtest.h>


#include <memory>

#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/PlayerItem.h"
#include "game/actors/zombies/Zombie.h"
#include "game/building/Building.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/run/GameSceneContext.h"
#include "game/level/Level.h"
#include "game/objects/GameSprite.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/teaching/Lessons.h"
#include "tests/game/run/RunStart.h"

using vexlo::GameEngine;
using vexlo::Vec2f;
using vexlo::plugin_Morvalen::Lessons;

namespace {

// Drives Lessons by hand against a real player and level, one update per simulated frame, and
// checks which note shows and when. Lessons is handed the player on each update, so a test changes
// her state or her bag between updates and then looks at the result. A zombie placed near or far
// decides whether the moment is calm. The stored data outlives the Lessons objects, which lets one
// test play several runs in a row. The last test needs no run and checks the note texts.
class Teaching : public ScratchRun {
 protected:
  void SetUp() override {
    ScratchRun::SetUp();
    // A zombie, to stand near her or far away.
    zombie = Zombie::makeZombie(Zombie::Normal);
    zombie->init(level, player->getPosition() + Vec2f(1000, 0), nullptr);
  }
  // Shows Lessons a bite as it would see one: an update while she draws, then one while she is
  // hit. Without the update in between, the drawing state would never be seen. She ends up idle,
  // ready for the next check.
  void biteWhileDrawing(Lessons& lessons) {
    player->machine.changeState(player->drawState);
    lessons.update(1.0f / 60, *level, *player, player->playerData);
    player->machine.changeState(player->hitState);
    lessons.update(1.0f / 60, *level, *player, player->playerData);
    player->machine.changeState(player->idleState);
  }
  void zombieAt(Vec2f p) { zombie->sprite->setPosition(p); }

  Zombie* zombie = nullptr;
};

TEST_F(Teaching, ANoteWaitsForCalmShowsOnceAndAgainOnlyWhenForgotten) {
  const Vec2f her = player->getPosition();
  {
    Lessons lessons(stored, nullptr, {});
    // 40 pixels away is too close for calm, so the note has to wait through the 30 updates that
    // follow.
    zombieAt({her.x + 40, her.y});
    biteWhileDrawing(lessons);
    for (int i = 0; i < 30; ++i) lessons.update(1.0f / 60, *level, *player, player->playerData);
    EXPECT_FALSE(lessons.isShowing()) << "not while a zombie is close";
    zombieAt({her.x + Lessons::kCalmDistance + 60, her.y});
    lessons.update(1.0f / 60, *level, *player, player->playerData);
    ASSERT_TRUE(lessons.isShowing());
    EXPECT_EQ(lessons.showing(), Lessons::kBite);
    // Gone after its time; a second bite says nothing more.
    for (int i = 0; i < 60 * Lessons::kShowSeconds + 2; ++i)
      lessons.update(1.0f / 60, *level, *player, player->playerData);
    // The loop ran two updates longer than the showing time, so rounding cannot keep the note up.
    EXPECT_FALSE(lessons.isShowing());
    biteWhileDrawing(lessons);
    lessons.update(1.0f / 60, *level, *player, player->playerData);
    EXPECT_FALSE(lessons.isShowing());
    EXPECT_EQ(lessons.shownThisRun().size(), 1u);
  }
  EXPECT_TRUE(stored->isLessonSeen("bite"));
  {
    Lessons nextRun(stored, nullptr, {});
    // The zombie still stands far off from the block above, so the silence here comes from the
    // stored data and not from a lack of calm.
    biteWhileDrawing(nextRun);
    nextRun.update(1.0f / 60, *level, *player, player->playerData);
    EXPECT_FALSE(nextRun.isShowing()) << "never again on the same stored data";
  }
  stored->forgetLessons();
  {
    Lessons afterReset(stored, nullptr, {});
    biteWhileDrawing(afterReset);
    afterReset.update(1.0f / 60, *level, *player, player->playerData);
    EXPECT_TRUE(afterReset.isShowing()) << "\"Show the tutorial again\" brings it back";
  }
}

TEST_F(Teaching, AnItemInTheBagAndADashEachGetTheirNoteInTurn) {
  zombieAt({player->getPosition().x + 1000, player->getPosition().y});
  Lessons lessons(stored, nullptr, {});
  // This update comes before the burger is added, so the change to the bag falls between two
  // updates.
  lessons.update(1.0f / 60, *level, *player, player->playerData);
  player->playerData->inventory->addItem(PlayerItem::create(PlayerItem::getType("School Burger")));
  player->machine.changeState(player->attackState);
  lessons.update(1.0f / 60, *level, *player, player->playerData);
  player->machine.changeState(player->idleState);
  // By now both the item and the dash are due a note; the item's must come first and the other
  // wait its turn.
  lessons.update(1.0f / 60, *level, *player, player->playerData);
  ASSERT_TRUE(lessons.isShowing());
  EXPECT_EQ(lessons.showing(), Lessons::kItem);
  lessons.dismiss();
  lessons.update(1.0f / 60, *level, *player, player->playerData);
  ASSERT_TRUE(lessons.isShowing()) << "the next note once the first is gone";
  EXPECT_EQ(lessons.showing(), Lessons::kPower);
}

TEST(LessonNotes, EachIsOneOrTwoShortLinesWithAName) {
  // The cast relies on the lessons being numbered from 0 without gaps.
  for (int i = 0; i < Lessons::kLessonCount; ++i) {
    const Lessons::Note& note = Lessons::note(static_cast<Lessons::Lesson>(i));
    const std::string text = note.text;
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 1) << text;
    std::size_t longest = 0, start = 0;
    // Measures line by line. For "ab\ncde" the first pass finds the break at 2 and counts 2, then
    // start is 3 and the last pass counts 6 - 3 = 3. The last line has no break after it, so the
    // loop leaves from inside once it is counted.
    for (std::size_t at = text.find('\n'); ; at = text.find('\n', start)) {
      longest = std::max(longest, (at == std::string::npos ? text.size() : at) - start);
      if (at == std::string::npos) break;
      start = at + 1;
    }
    EXPECT_LE(longest, 48u) << "a line fits the box: " << text;
    EXPECT_STRNE(note.name, "");
  }
}

}  // namespace
