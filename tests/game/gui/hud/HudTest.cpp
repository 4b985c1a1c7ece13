// The run's HUD: the face and its recharge ring, the life bar's change strip,
// the power bar, the floor name and the item buttons following the bag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerItem.h"
#include "game/core/GameState.h"
#include "game/gui/hud/BottomHud.h"
#include "game/gui/hud/GameItemButton.h"
#include "game/gui/hud/GameTopHudFace.h"
#include "game/gui/hud/TopHud.h"
#include "game/gui/hud/TopHudLifeBar.h"
#include "game/gui/hud/TopHudPowerBar.h"
#include "game/objects/GameSprite.h"
#include "game/objects/GameTextLabel.h"
#include "tests/engine/ui/UiHarness.h"

using namespace vexlo::plugin_Morvalen;

namespace {

// Feeds the top and bottom HUD with real player data and reads back the fields, sprites and labels
// that result. In the top HUD, events and state changes choose pictures, colours and visibility,
// while the strip, the power bar's length and the shake advance in update(). The bottom HUD builds
// its buttons from the bag when hideLevel allows it, and retires them to be freed in a later
// update. Both fixtures register these frames before a HUD is initialised, and the checks identify
// sprites by these names.
const char* const kFrames[] = {"GUI/guiBox.png",
                               "GUI/guiBoxHighlight.png",
                               "GUI/HUD/face_idle.png",
                               "GUI/HUD/face_alert.png",
                               "GUI/HUD/face_white.png",
                               "GUI/HUD/face_recharge.png",
                               "GUI/HUD/face_hit.png",
                               "GUI/HUD/face_recharge_progress.png",
                               "GUI/HUD/lifeBar.png",
                               "GUI/HUD/lifeBarCapLeft.png",
                               "GUI/HUD/lifeBarCapRight.png",
                               "GUI/HUD/lifeProgress.png",
                               "GUI/HUD/powerBar.png",
                               "GUI/HUD/powerBarCapLeft.png",
                               "GUI/HUD/powerBarCapRight.png",
                               "GUI/HUD/powerProgress.png",
                               "GUI/Items/MedKit.png",
                               "GUI/Items/BlueCan.png",
                               "GUI/Items/Burger.png"};

class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kFrames) ui_test::borderedFrame(name, 4, 12, 1);
    data.init();
    hud.init(5);
    hud.connectPlayerData(&data);
  }
  static std::string faceName(const GameTopHudFace& face) {
    const engine::Sprite* sprite = face.getFaceSprite();
    return sprite && sprite->frame() ? sprite->frame()->name : std::string("(none)");
  }
  static engine::Color3B colour(vexlo::GameSprite& sprite) { return sprite.getSprite()->color(); }
  // Updates the HUD alone, without engine frames, so the numbers in the tests count calls of
  // TopHud::update().
  void frames(int n) {
    for (int i = 0; i < n; ++i) hud.update(1.0f / 60.0f);
  }
  // Lets the life bar's strip close after the start of a run.
  void settle() { frames(hud.lifeBar->width + 1); }

  // Members are destroyed in reverse order: the HUD, which was given a pointer to data, goes
  // before data, and the harness goes last.
  ui_test::UiHarness ui;
  PlayerData data;
  TopHud hud;
};

TEST(HudFloorName, LobbyThenOrdinals) {
  // 11 and 21 end in the same digit but take different endings, so the last digit alone cannot
  // decide.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "Lobby"},     {1, "1st floor"}, {2, "2nd floor"},   {3, "3rd floor"},
      {4, "4th floor"}, {8, "8th floor"}, {11, "11th floor"}, {21, "21st floor"}};
  for (const auto& [floor, name] : cases) EXPECT_EQ(TopHud::floorName(floor), name) << floor;
}

TEST_F(Hud, TheFloorLabelFollowsTheContextsFloorEvent) {
  EXPECT_EQ(hud.floorText, "");
  Event<void(int)> onFloorChange;
  hud.connectFloorChange(onFloorChange);
  onFloorChange(0);
  EXPECT_EQ(hud.floorText, "Lobby");
  onFloorChange(2);
  EXPECT_EQ(hud.floorText, "2nd floor");
  EXPECT_FLOAT_EQ(hud.floorLabel->getPositionX(), 170.0f);
  EXPECT_FLOAT_EQ(hud.floorLabel->getPositionY(), -51.0f);
}

TEST_F(Hud, AtTheStartAWhiteStripFillsTheLifeBarOverOneHundredFrames) {
  TopHudLifeBar& bar = *hud.lifeBar;
  // value is the life and shownValue trails it. The strip covers the gap between them, here 0 to
  // 100, and stays hidden until the first update.
  EXPECT_EQ(bar.value, 100);
  EXPECT_EQ(bar.shownValue, 0);
  EXPECT_FALSE(bar.change->isVisible());
  // The strip is laid out before shownValue steps, so the first frame draws the whole gap. A unit
  // is 0.25 of scale because the frame is 4 wide.
  frames(1);
  EXPECT_TRUE(bar.change->isVisible());
  EXPECT_EQ(colour(*bar.change), (engine::Color3B{255, 255, 255}));
  EXPECT_FLOAT_EQ(bar.change->getScaleX(), 100 * 0.25f);
  // After 100 updates the two values meet, but the strip was last drawn for the step from 99 to
  // 100. One more update finds no gap and hides it, hence the width + 1 frames in settle().
  frames(99);
  EXPECT_EQ(bar.shownValue, 100);
  EXPECT_TRUE(bar.change->isVisible());
  frames(1);
  EXPECT_FALSE(bar.change->isVisible());
  // The pieces: caps around a 100-unit track, the fill scaled to the value.
  EXPECT_FLOAT_EQ(bar.background->getPositionX(), 64.0f);
  EXPECT_FLOAT_EQ(bar.leftCap->getPositionX(), 62.0f);
  EXPECT_FLOAT_EQ(bar.rightCap->getPositionX(), 164.0f);
  EXPECT_FLOAT_EQ(bar.fill->getScaleX(), 25.0f);
  EXPECT_EQ(colour(*bar.fill), (engine::Color3B{45, 148, 42}));
}

TEST_F(Hud, DamageShowsARedStripAndAHealAWhiteOneEachClosingOneUnitPerFrame) {
  settle();
  TopHudLifeBar& bar = *hud.lifeBar;
  data.damage(40);
  EXPECT_EQ(bar.value, 60);
  EXPECT_FLOAT_EQ(bar.fill->getScaleX(), 60 * 0.25f);
  frames(1);
  EXPECT_EQ(colour(*bar.change), (engine::Color3B{255, 0, 0}));
  // For a loss the strip lies on the part just lost, from the new 60 to the shown 100: it starts
  // at 64 + 60 and is 40 units wide. Only then does shownValue step to 99.
  EXPECT_FLOAT_EQ(bar.change->getPositionX(), 64.0f + 60);
  EXPECT_FLOAT_EQ(bar.change->getScaleX(), 40 * 0.25f);
  EXPECT_EQ(bar.shownValue, 99);
  frames(39);
  EXPECT_EQ(bar.shownValue, 60);
  frames(1);
  EXPECT_FALSE(bar.change->isVisible());

  // A heal by 30: white from the shown 60 up to 90, shrinking towards 90.
  data.inventory->addItem(PlayerItem::create(PlayerItem::SchoolBurger));   // 25
  data.inventory->addItem(PlayerItem::create(PlayerItem::ColdSoftDrink));  // 5
  // Using an item removes it from the bag, so bag[0] is the burger first and the drink second: 60
  // + 25 + 5 = 90.
  data.inventory->useItem(data.inventory->bag[0].get());
  data.inventory->useItem(data.inventory->bag[0].get());
  EXPECT_EQ(bar.value, 90);
  frames(1);
  EXPECT_EQ(colour(*bar.change), (engine::Color3B{255, 255, 255}));
  EXPECT_FLOAT_EQ(bar.change->getPositionX(), 64.0f + 60);
  EXPECT_FLOAT_EQ(bar.change->getScaleX(), 30 * 0.25f);
  frames(1);
  // For a heal the left edge is shownValue. It moves right by one each frame while the width
  // shrinks from 30 to 29, so the right edge stays at 90.
  EXPECT_FLOAT_EQ(bar.change->getPositionX(), 64.0f + 61);
  EXPECT_FLOAT_EQ(bar.change->getScaleX(), 29 * 0.25f);
  EXPECT_EQ(bar.shownValue, 62);

  // Damage before the strip closes: once the value falls below the shown
  // value the strip turns red.
  data.damage(35);  // 55, below the shown 62
  frames(1);
  EXPECT_EQ(colour(*bar.change), (engine::Color3B{255, 0, 0}));
  // The strip's left edge is the lower of the two values, now 55 instead of the shown 62, and
  // shownValue turns round and counts down.
  EXPECT_FLOAT_EQ(bar.change->getPositionX(), 64.0f + 55);
  EXPECT_EQ(bar.shownValue, 61);
}

TEST_F(Hud, ThePowerBarIsDimUntilADrawingBeginsAndFollowsThePowerLeft) {
  TopHudPowerBar& bar = *hud.powerBar;
  EXPECT_EQ(bar.width, 175);
  EXPECT_EQ(bar.value, 20);
  EXPECT_FALSE(bar.fill->isVisible());
  EXPECT_EQ(bar.background->getSprite()->opacity(), 150);
  EXPECT_FLOAT_EQ(bar.rightCap->getPositionX(), 55.0f + 175);

  // The state changes before the event is raised, so a handler that asks for the state finds the
  // new one. Fill and opacity react without an update; the length follows in the next one.
  data.machine.changeState(data.powerActiveState);
  data.onPowerActivated();
  EXPECT_TRUE(bar.fill->isVisible());
  EXPECT_EQ(bar.leftCap->getSprite()->opacity(), 255);
  frames(1);
  EXPECT_EQ(bar.value, 175);
  data.power = 50;
  frames(1);
  EXPECT_EQ(bar.value, 87);  // 175 x 0.5, truncated
  EXPECT_FLOAT_EQ(bar.fill->getScaleX(), 87 * 0.25f);

  data.machine.changeState(data.powerCooldownState);
  data.onPowerCooldown();
  EXPECT_FALSE(bar.fill->isVisible());
  EXPECT_EQ(bar.rightCap->getSprite()->opacity(), 150);
  // A bar that still followed the power would drop to 17 units here.
  data.power = 10;
  frames(1);
  EXPECT_EQ(bar.value, 87);  // only an active drawing moves it
}

TEST_F(Hud, TheRechargeRingReachesOneHundredOnlyOnce) {
  GameTopHudFace& face = *hud.face;
  EXPECT_EQ(faceName(face), "GUI/HUD/face_idle.png");
  EXPECT_FALSE(face.getProgress()->isVisible());
  EXPECT_EQ(face.getProgress()->color(), (engine::Color3B{113, 200, 255}));

  face.setCooldown();
  EXPECT_EQ(faceName(face), "GUI/HUD/face_recharge.png");
  EXPECT_TRUE(face.getProgress()->isVisible());
  face.setCooldownAmmount(40);
  EXPECT_FLOAT_EQ(face.getProgress()->percentage(), 40.0f);
  EXPECT_TRUE(face.isRecharging());
  face.setHit();  // recharging: the face keeps its picture
  EXPECT_EQ(faceName(face), "GUI/HUD/face_recharge.png");

  face.setCooldownAmmount(100);
  EXPECT_FALSE(face.getProgress()->isVisible());
  EXPECT_FALSE(face.isRecharging());
  EXPECT_EQ(faceName(face), "GUI/HUD/face_idle.png");

  // With the recharge over, a repeated 100 must leave the face alone. Otherwise a caller that
  // passes the amount every frame would turn the attack picture back to idle at once.
  face.setAttack();
  face.setCooldownAmmount(100);  // nothing changes any more
  EXPECT_EQ(faceName(face), "GUI/HUD/face_white.png");
  EXPECT_FALSE(face.getProgress()->isVisible());

  face.setCooldown();
  face.setCooldownAmmount(0);  // an active drawing hides the ring
  EXPECT_FALSE(face.getProgress()->isVisible());
}

TEST_F(Hud, AHitShakesTheFaceForATenthOfASecondAndItComesBackToRest) {
  GameTopHudFace& face = *hud.face;
  const vexlo::Vec2f rest = face.getPosition();
  EXPECT_FLOAT_EQ(rest.x, 15.0f);
  EXPECT_FLOAT_EQ(rest.y, -20.0f);
  face.setHit();
  EXPECT_EQ(faceName(face), "GUI/HUD/face_hit.png");
  face.update(0.03f);
  const vexlo::Vec2f moved = face.getPosition();
  EXPECT_TRUE(moved.x != rest.x || moved.y != rest.y);
  EXPECT_LE(std::abs(moved.x - rest.x), 2.0f);
  EXPECT_LE(std::abs(moved.y - rest.y), 2.0f);
  // Taking the present, displaced position as the new rest would leave the face off its place for
  // good. Ten steps of 0.03 s, 0.3 s in all, outlast even a shake that starts anew.
  face.setHit();  // again while shaking: it still comes back to the same rest
  for (int i = 0; i < 10; ++i) face.update(0.03f);
  EXPECT_FALSE(face.isShaking());
  EXPECT_FLOAT_EQ(face.getPosition().x, rest.x);
  EXPECT_FLOAT_EQ(face.getPosition().y, rest.y);
}

TEST_F(Hud, TheFaceFollowsThePlayersStatesAndIdlesOnlyWithTheSwordReady) {
  Player player;
  vexlo::GameState idle("idleState"), running("runningState"), draw("drawState"), attack("attackState"),
      cooldown("cooldownState"), hit("hitState"), dead("deadState");
  player.idleState = &idle;
  player.runningState = &running;
  player.drawState = &draw;
  player.attackState = &attack;
  player.cooldownState = &cooldown;
  player.hitState = &hit;
  player.deadState = &dead;
  // The seven state pointers are set before this call, which subscribes to them: one token for
  // each state.
  hud.connectPlayer(&player);
  EXPECT_EQ(hud.playerStateTokens.size(), 7u);

  struct Case {
    vexlo::GameState* state;
    std::string face;
  };
  const std::vector<Case> cases = {
      {&draw, "GUI/HUD/face_alert.png"},   {&attack, "GUI/HUD/face_white.png"},
      {&running, "GUI/HUD/face_idle.png"}, {&hit, "GUI/HUD/face_hit.png"},
      {&idle, "GUI/HUD/face_idle.png"},    {&cooldown, "GUI/HUD/face_recharge.png"},
      {&dead, "GUI/HUD/face_hit.png"}};
  for (const Case& c : cases) {
    c.state->onEnter();
    EXPECT_EQ(faceName(*hud.face), c.face) << c.state->label;
  }
  // While the sword is not ready, idling and running keep the face.
  data.machine.changeState(data.powerActiveState);
  // Drawing sets the alert face; while the power is active, the two entries after it must not
  // replace it with the idle one.
  draw.onEnter();
  idle.onEnter();
  running.onEnter();
  EXPECT_EQ(faceName(*hud.face), "GUI/HUD/face_alert.png");
  // The player and its states are locals and go before the HUD, so it must let go of them here. A
  // subscription left over would show the attack face below.
  hud.connectPlayer(nullptr);
  attack.onEnter();
  EXPECT_EQ(faceName(*hud.face), "GUI/HUD/face_alert.png");
}

// Leaves the player data unconnected, so that a test can fill the bag with carry() first and see
// what connecting makes of it.
class BottomButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kFrames) ui_test::borderedFrame(name, 4, 12, 1);
    data.init();
    bottom.init(5);
  }
  void carry(std::initializer_list<PlayerItem::Type> types) {
    for (PlayerItem::Type type : types) data.inventory->addItem(PlayerItem::create(type));
  }
  std::vector<std::string> icons() {
    std::vector<std::string> names;
    for (auto& slot : bottom.buttons) {
      engine::Sprite* icon = slot->button->getIconSprite();
      names.push_back(icon && icon->frame() ? icon->frame()->name : "(none)");
    }
    return names;
  }
  void show() {
    // hideLevel is a plain field; the buttons change only once updateButtons() runs.
    bottom.hideLevel = 0;
    bottom.updateButtons();
  }

  ui_test::UiHarness ui;
  PlayerData data;
  BottomHud bottom;
};

TEST_F(BottomButtons, NoButtonUntilTheHideLevelDropsToZeroThenOnePerItem) {
  carry({PlayerItem::MedKit, PlayerItem::SchoolBurger});
  bottom.connectPlayerData(&data);
  EXPECT_EQ(bottom.hideLevel, 2);
  EXPECT_EQ(bottom.savedHideLevel, 2);
  EXPECT_TRUE(bottom.buttons.empty());
  show();
  EXPECT_EQ(icons(), (std::vector<std::string>{"GUI/Items/MedKit.png", "GUI/Items/Burger.png"}));
  EXPECT_FLOAT_EQ(bottom.buttons.front()->button->getPositionY(), 30.0f);
  // A new item in the bag brings its button with it.
  carry({PlayerItem::ColdSoftDrink});
  // No show() this time: while the hide level is 0, adding to the bag is enough.
  EXPECT_EQ(icons().size(), 3u);
  EXPECT_EQ(icons().back(), "GUI/Items/BlueCan.png");
  // Pop-in: every new button starts transparent and small.
  engine::Button* newest = bottom.buttons.back()->button->getButton();
  EXPECT_LT(newest->opacity(), 255);
}

TEST_F(BottomButtons, PressingAButtonUsesItsItemAndTheButtonsCloseUp) {
  carry({PlayerItem::SchoolBurger, PlayerItem::MedKit});
  bottom.connectPlayerData(&data);
  show();
  data.damage(50);
  // Raised by hand in place of a touch. The handler uses the item, which takes this very button
  // out of the list while its own event is still running.
  bottom.buttons.front()->button->onPressed();  // the burger: 25 life
  EXPECT_FLOAT_EQ(data.life, 75.0f);
  ASSERT_EQ(data.inventory->bag.size(), 1u);
  EXPECT_EQ(icons(), (std::vector<std::string>{"GUI/Items/MedKit.png"}));
  // The slot holds a plain pointer to an item in the bag, so it has to match the new first item
  // once the bag has closed up.
  EXPECT_EQ(bottom.buttons.front()->item, data.inventory->bag[0].get());

  // The last item: its button is gone on the same frame and freed one update later.
  bottom.buttons.front()->button->onPressed();
  EXPECT_FLOAT_EQ(data.life, 100.0f);
  EXPECT_TRUE(bottom.buttons.empty());
  // No update ran between the two presses, so both used buttons wait here. Retiring keeps a button
  // alive until its onPressed has returned; freeing it at once would destroy the event during its
  // own call.
  ASSERT_EQ(bottom.retiredButtons.size(), 2u);
  EXPECT_EQ(bottom.retiredButtons.back()->button->getParent(), nullptr);
  bottom.update(1.0f / 60.0f);
  EXPECT_TRUE(bottom.retiredButtons.empty());
}

TEST_F(BottomButtons, AWindowHidesTheButtonsAndClosingItBringsThemBackPoppingIn) {
  carry({PlayerItem::MedKit, PlayerItem::SchoolBurger, PlayerItem::ColdSoftDrink});
  bottom.connectPlayerData(&data);
  show();
  bottom.buttons.front()->button->onPressed();  // retires one
  // Frees the button just retired, so the 2 counted below are those the window hides.
  bottom.update(1.0f / 60.0f);
  // What the context does as play stops and resumes.
  bottom.savedHideLevel = bottom.hideLevel;
  bottom.hideLevel = 1;
  bottom.updateButtons();
  EXPECT_TRUE(bottom.buttons.empty());
  EXPECT_EQ(bottom.retiredButtons.size(), 2u);
  bottom.update(1.0f / 60.0f);
  bottom.hideLevel = bottom.savedHideLevel;
  // These are new buttons built from the bag, not the old ones shown again. With no update since,
  // each still has the pop-in's starting opacity 0 and scale 0.8.
  bottom.updateButtons();
  EXPECT_EQ(icons(), (std::vector<std::string>{"GUI/Items/Burger.png", "GUI/Items/BlueCan.png"}));
  for (auto& slot : bottom.buttons) {
    EXPECT_EQ(slot->button->getButton()->opacity(), 0);
    EXPECT_FLOAT_EQ(slot->button->getButton()->scaleX(), 0.8f);
  }
}

}  // namespace
