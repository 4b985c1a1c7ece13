// One run's numbers: life and healing, the power machine that pays for a
// drawing, the reward for zombies and the saved gold.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/actors/player/PlayerData.h"
#include "game/actors/zombies/Zombie.h"
#include "game/core/GameEngine.h"
#include "game/core/GameState.h"
#include "game/level/Level.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "tests/game/persistence/ScratchStore.h"

namespace {

// Observers append one letter per notification to events, so a test can check both which ones
// fired and in what order. They are registered after init, so nothing init reports is recorded.
// The tokens are declared last and therefore go before the string and the data that the observers
// use.
class PlayerDataTest : public ::testing::Test, protected ScratchStore {
 protected:
  void SetUp() override {
    // Set before init, which takes the starting gold from the store.
    openStore("morvalen-actors-playerdata").gold = 40;
    data.init();
    tokens.push_back(data.onLifeChanged.registerObserver([this] { events += "L"; }));
    tokens.push_back(data.onDeath.registerObserver([this] { events += "D"; }));
    tokens.push_back(data.onPowerChanged.registerObserver([this] { events += "P"; }));
    tokens.push_back(data.onGoldChanged.registerObserver([this] { events += "G"; }));
    tokens.push_back(data.onSwordChanged.registerObserver([this] { events += "S"; }));
  }
  std::string powerState() const { return data.machine.getCurrentState()->label; }
  // Sets life directly, which records no event, then uses the item just added. It counts on
  // addItem putting the new item at the back of the bag, so the bag must have room.
  void use(PlayerItem::Type type, float lifeBefore) {
    data.life = lifeBefore;
    data.inventory->addItem(PlayerItem::create(type));
    data.inventory->useItem(data.inventory->bag.back().get());
  }

  PlayerData data;
  std::string events;
  std::vector<std::shared_ptr<void>> tokens;
};

TEST_F(PlayerDataTest, StartsWithFullLifeTheSavedGoldAndTheDefaultKatana) {
  EXPECT_EQ(data.life, 100.0f);
  EXPECT_EQ(data.maxLife, 100.0f);
  EXPECT_EQ(data.gold, 40);
  ASSERT_TRUE(data.sword);
  EXPECT_EQ(data.sword->name, "Default Katana");
  EXPECT_EQ(data.sword->maxExp, 100);
  EXPECT_EQ(data.getAttackCooldownTime(), 0.5f);
  EXPECT_EQ(data.getExpNorm(), 0.0f);
  EXPECT_EQ(data.getCooldownPercentage(), 100.0f);
  ASSERT_TRUE(data.inventory);
  EXPECT_EQ(data.inventory->bagCapacity, 5);
  EXPECT_EQ(powerState(), "powerIdleState");
  EXPECT_EQ(data.power, 100.0f);
  EXPECT_EQ(data.charges, 0);
}

TEST_F(PlayerDataTest, HealingStopsAtMaxLife) {
  struct Case {
    PlayerItem::Type type;
    float before;
    float after;
  };
  // The drink starts at 98 and is cut off at 100, while the burger's 25 and the soda's 7 fit in
  // full. Life 0 can still be healed, and each use reports one life change even when part of it is
  // lost.
  for (const Case& c : {Case{PlayerItem::MedKit, 30, 100}, Case{PlayerItem::ColdSoftDrink, 98, 100},
                        Case{PlayerItem::SchoolBurger, 50, 75}, Case{PlayerItem::CoffeeMaltSoda, 0, 7}}) {
    events.clear();
    use(c.type, c.before);
    EXPECT_EQ(data.life, c.after) << PlayerItem::getName(c.type);
    EXPECT_EQ(events, "L");
  }
  EXPECT_TRUE(data.inventory->bag.empty());
}

TEST_F(PlayerDataTest, DamageStopsAtZeroAndReportsDeathEveryTime) {
  data.life = 5;
  data.damage(10);
  EXPECT_EQ(data.life, 0.0f);
  EXPECT_EQ(events, "LD");
  // Already at zero, yet both notifications come again, so a death observer has to cope with
  // repeats.
  data.damage(1);
  EXPECT_EQ(events, "LDLD");
  data.life = 50;
  data.damage(20);
  EXPECT_EQ(data.life, 30.0f);
  EXPECT_EQ(events, "LDLDL");
}

TEST_F(PlayerDataTest, TheKatanaPaysForTwentyFivePointsAndIsReadyAfterTheDash) {
  // Entering this state grants the first charge.
  data.machine.changeState(data.powerActiveState);
  EXPECT_EQ(data.charges, 1);
  int paid = 0;
  while (data.powerConsume()) ++paid;
  // Only calls that return true are counted; the one that uses up the last point returns false.
  EXPECT_EQ(paid, 24);  // the 25th point empties the charge and ends the drawing
  EXPECT_EQ(data.power, 0.0f);
  EXPECT_EQ(data.charges, 0);
  EXPECT_EQ(events, "P");

  data.machine.changeState(data.powerCooldownState);
  EXPECT_EQ(data.charges, 1);
  data.update(1.0f / 60);
  EXPECT_EQ(powerState(), "powerIdleState");
  EXPECT_EQ(data.cooldownTimer, 0.0f);
}

TEST_F(PlayerDataTest, ASwordThatRechargesGainsChargesWhileDrawingAndCoolsDown) {
  data.sword->maxCharges = 3;
  data.sword->rechargeRate = 2.0f;  // a charge every half second
  data.sword->powerCooldown = 1.0f;
  data.machine.changeState(data.powerActiveState);
  // Steps of 0.125 s add up exactly in floating point. One second at 2 charges a second adds 2 to
  // the one granted on entry, which makes 3.
  for (int i = 0; i < 8; ++i) data.update(0.125f);
  EXPECT_EQ(data.charges, 3);
  EXPECT_EQ(data.chargesGained, 3);
  // Another second would bring 2 more without the cap.
  for (int i = 0; i < 8; ++i) data.update(0.125f);
  EXPECT_EQ(data.charges, 3);  // no more than maxCharges in one drawing
  EXPECT_EQ(events, "PP");

  // Three charges pay for 3 × 25 points.
  int paid = 0;
  while (data.powerConsume()) ++paid;
  // 75 points less the last one, which returns false. Moving from one charge to the next does not
  // interrupt the drawing.
  EXPECT_EQ(paid, 74);

  data.machine.changeState(data.powerCooldownState);
  // 0.25 s of a 1 s cooldown is 25 percent. At 0.75 s it is still cooling, and the last quarter
  // ends it.
  data.update(0.25f);
  EXPECT_FLOAT_EQ(data.getCooldownPercentage(), 25.0f);
  data.update(0.5f);
  EXPECT_EQ(powerState(), "powerCooldownState");
  data.update(0.25f);
  EXPECT_EQ(powerState(), "powerIdleState");
  EXPECT_EQ(data.getCooldownPercentage(), 100.0f);
}

TEST_F(PlayerDataTest, ZombiesPayGoldIntoTheSaveAndExperienceUpToTheMaximum) {
  // Gold grows by 30 x 3 = 90. Experience would reach 210 but stops at the sword's 100.
  for (int i = 0; i < 30; ++i) data.reward(3, 7);
  EXPECT_EQ(data.gold, 40 + 90);
  EXPECT_EQ(stored->gold, 130);
  EXPECT_EQ(data.sword->exp, 100);
  EXPECT_EQ(data.getExpNorm(), 1.0f);
  // Gold is reported before the sword. Only the first two rewards are compared, while experience
  // is still far below its cap.
  EXPECT_EQ(events.substr(0, 4), "GSGS");
}

// Gold at the top of its range takes another coin without overflowing.
TEST_F(PlayerDataTest, GoldAtTheTopOfItsRangeStaysThereOnTheNextCoin) {
  data.gold = 2147483647 - 2;
  // 2147483645 + 3 is one more than an int can hold, so the sum has to be limited before it is
  // stored.
  data.reward(3, 0);
  data.reward(3, 0);
  EXPECT_EQ(data.gold, 2147483647);
  EXPECT_EQ(stored->gold, 2147483647);
}

TEST_F(PlayerDataTest, EveryZombieTheLevelReportsDeadIsPaidFor) {
  Level level;
  data.connectZombieDeath(&level);
  // Never given to the level through init, so the test keeps ownership and the event is raised by
  // hand.
  std::unique_ptr<Zombie> strong(Zombie::makeZombie(1));
  ASSERT_TRUE(strong);
  // With a value of 0 the gold check below would pass even if nothing were paid.
  ASSERT_GT(strong->goldValue, 0);
  level.onZombieDeath(strong.get());
  level.onZombieDeath(nullptr);  // nothing to pay for
  EXPECT_EQ(data.gold, 40 + strong->goldValue);
  EXPECT_EQ(data.sword->exp, strong->expValue);
  EXPECT_EQ(stored->gold, data.gold);
}

TEST(PlayerDataAlone, WithoutStoredDataGoldStartsAtZero) {
  // The engine instance is shared, so data set by an earlier test has to be taken away first.
  // Rewards then still count in memory.
  vexlo::GameEngine::instance()->setPlayerData(nullptr);
  PlayerData data;
  data.init();
  EXPECT_EQ(data.gold, 0);
  data.reward(5, 1);
  EXPECT_EQ(data.gold, 5);
}

}  // namespace
