// Keys and a gamepad in a generated run: held directions run her, Space and
// the pad's A dash her along a straight stroke, number keys press the item
// buttons, and nothing moves her while a window is open.
#include <gtest/gtest.h>


#include <cmath>
#include <memory>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/KeyCode.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/PlayerItem.h"
#include "game/controls/DirectControls.h"
#include "game/core/GameEngine.h"
#include "game/run/GameSceneContext.h"
#include "game/gui/GuiMessageManager.h"
#include "game/gui/hud/BottomHud.h"
#include "game/level/Level.h"
#include "tests/game/run/RunStart.h"

using vexlo::GameEngine;
using vexlo::Vec2f;
using vexlo::plugin_Morvalen::DirectControls;

namespace {

class Controls : public ScratchRun {
 protected:
  static void press(int code) { engine::EventDispatcher::shared().keyPressed(code); }
  static void release(int code) { engine::EventDispatcher::shared().keyReleased(code); }
};

TEST_F(Controls, HeldKeysAndTheStickRunHerThatWayAndLettingGoStopsHer) {
  struct Case {
    int code;       // a key, or 0 for the stick
    Vec2f stick;
    Vec2f way;      // the sign of the move expected on each axis
  };
  const Case cases[] = {
      {engine::kKeyRight, {}, {1, 0}},
      {engine::kKeyA + ('a' - 'a'), {}, {-1, 0}},  // WASD's A: left
      {engine::kKeyUp, {}, {0, 1}},
      {engine::kKeyA + ('s' - 'a'), {}, {0, -1}},
      {0, {0, 1}, {0, 1}},
      {0, {-1, 0}, {-1, 0}},
  };
  for (const Case& c : cases) {
    const Vec2f before = player->getPosition();
    if (c.code) press(c.code);
    if (!c.code) engine::EventDispatcher::shared().stickMoved({c.stick.x, c.stick.y});
    frames(12);
    const Vec2f moved = player->getPosition() - before;
    if (c.code) release(c.code);
    if (!c.code) engine::EventDispatcher::shared().stickMoved({0, 0});
    frames(20);
    // She may meet a wall; she never goes the other way, and goes some way.
    EXPECT_GE(moved.x * c.way.x, 0.0f) << c.code;
    EXPECT_GE(moved.y * c.way.y, 0.0f) << c.code;
    EXPECT_GT(std::fabs(moved.x) + std::fabs(moved.y), 5.0f) << "key " << c.code;
    EXPECT_FALSE(player->isInState("runningState")) << "stopped once let go, key " << c.code;
    frames(2);
  }
}

TEST_F(Controls, SpaceDashesAlongAStraightStrokeTheWaySheFaces) {
  press(engine::kKeyRight);
  frames(3);
  release(engine::kKeyRight);
  frames(30);
  ASSERT_TRUE(player->isInState("idleState"));
  const Vec2f before = player->getPosition();
  press(engine::kKeySpace);
  release(engine::kKeySpace);
  frames(1);
  ASSERT_GE(player->slashPath.size(), 2u) << "a stroke was drawn";
  for (const Vec2f& p : player->slashPath) EXPECT_NEAR(p.y, before.y, 0.01f) << "a straight stroke";
  EXPECT_GT(player->slashPath.back().x, before.x + 15.0f) << "to her right, where she went last";
  frames(40);
  EXPECT_GT(player->getPosition().x, before.x + 10.0f) << "she dashed along it";
}

TEST_F(Controls, NumberKeysPressTheItemButtonsAndNothingRunsHerBehindAWindow) {
  vexlo::plugin_Morvalen::BottomHud* hud = context->getBottomHud();
  PlayerData* data = context->getPlayer()->playerData;
  data->inventory->bag.emplace_back(PlayerItem::create(PlayerItem::getType("School Burger")));
  hud->hideLevel = 0;
  hud->updateButtons();
  ASSERT_EQ(data->inventory->bag.size(), 1u);
  press(engine::kKey0 + 2);  // no second item: nothing
  frames(1);
  EXPECT_EQ(data->inventory->bag.size(), 1u);
  press(engine::kKey0 + 1);
  frames(1);
  EXPECT_TRUE(data->inventory->bag.empty()) << "the first button's item was used";

  context->getMessageManager()->pushConfirmExitGui();
  frames(5);
  const Vec2f before = player->getPosition();
  press(engine::kKeyRight);
  frames(20);
  EXPECT_EQ(player->getPosition(), before) << "the window keeps her still";
  release(engine::kKeyRight);
}

}  // namespace
