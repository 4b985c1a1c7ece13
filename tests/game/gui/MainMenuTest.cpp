// The main menu: the skyline's buildings, the plates, the mission window and
// the credits window, the back key, and what "START" hands on.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <ctime>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/KeyCode.h"
#include "engine/ui/TextField.h"
#include "game/core/DailySeed.h"
#include "game/core/GameEngine.h"
#include "game/core/RunSeeds.h"
#include "game/core/GameScene.h"
#include "game/core/services/GameSettings.h"
#include "game/core/services/GameSoundManager.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/gui/menu/BuildingDrawNode.h"
#include "game/gui/menu/GameMainMenu.h"
#include "game/gui/menu/GameMainMenuData.h"
#include "game/gui/menu/MainMenuSceneContext.h"
#include "game/gui/windows/GameGuiSettings.h"
#include "game/gui/windows/SharedBoardSettings.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/persistence/PlayerSettings.h"
#include "morvalen/Version.h"
#include "tests/engine/ui/UiHarness.h"
#include "tests/game/persistence/ScratchStore.h"

using namespace vexlo::plugin_Morvalen;
using vexlo::GameEngine;

namespace {

class MainMenu : public ::testing::Test {
 protected:
  // The pictures the menu refers to are registered before each test, because the menus built in
  // the tests look them up by name.
  void SetUp() override {
    for (const char* name :
         {"GUI/guiBox.png", "GUI/guiBoxHighlight.png", "GUI/Symbol/coin.png", "GUI/deathDisk.png",
          "GUI/logo_z.png", "GUI/logo_r.png", "GUI/logo_b.png", "GUI/vexlomark.png"})
      ui_test::borderedFrame(name, 16, 16, 2);
  }
  // Builds a menu as the game would hand it over and puts its node on the harness's stage, so that
  // taps can reach it. The caller holds the menu itself; the scene holds its node.
  std::shared_ptr<GameMainMenu> makeMenu(int gold, int disks) {
    auto menu = GameMainMenu::create();
    menu->boxPicture = "GUI/guiBox.png";
    menu->highlightPicture = "GUI/guiBoxHighlight.png";
    menu->coinIcon = "GUI/Symbol/coin.png";
    menu->deathDiskIcon = "GUI/deathDisk.png";
    menu->gold = gold;
    menu->deathDisks = disks;
    // init() reads the fields above, so they must be set first: with gold or deathDisks at 0, for
    // instance, the matching plate is not built at all.
    menu->init();
    ui.scene->addChild(menu->getNode()->shared_from_this());
    return menu;
  }
  // Each turn runs one engine frame and then one update of 1/60 s by hand, so 60 frames are one
  // second for the object.
  void run(vexlo::GameObject& object, int frames) {
    for (int i = 0; i < frames; ++i) {
      ui.frames(1);
      object.update(1.0f / 60.0f);
    }
  }
  // Waits until the mission building is fully lit and returns its label.
  engine::Label* litMission(GameMainMenu& menu) {
    // Polls for at most 120 frames, two seconds of menu time. The label "targetFloor" hangs on the
    // building once the lighting is done, so its presence is the signal; null means the time ran
    // out or the window was closed meanwhile.
    for (int i = 0; i < 120; ++i) {
      run(menu, 1);
      if (!menu.menuData()->missionBuilding) return nullptr;
      if (auto* label =
              dynamic_cast<engine::Label*>(menu.menuData()->missionBuilding->childByName("targetFloor")))
        return label;
    }
    return nullptr;
  }
  ui_test::UiHarness ui;
};

// A building with fixed measures, so that the tests can work out its windows by hand.
std::shared_ptr<BuildingDrawNode> missionLikeBuilding(int floors) {
  auto b = BuildingDrawNode::create();
  b->width = 100;
  b->sideWidth = 25;
  b->windowWidth = 10;
  b->windowHeight = 25;
  b->windowGap = 5;
  b->rowGap = 9;
  b->topMargin = 12;
  b->frontMargin = 5;
  b->sideWindowWidth = 3;
  b->sideWindowGap = 3;
  b->sideMargin = 3;
  b->litThreshold = 1.0f;
  b->litMean = {1, 1, 0, 1};
  b->darkMean = {0.1f, 0.1f, 0.2f, 1};
  // One floor is a window of 25 plus a gap of 9, so 34; the 12 is the top margin. Six floors give
  // 6 x 34 + 12 = 216.
  b->height = floors * 34.0f + 12.0f;
  b->boxWidth = 40;
  b->boxHeight = 24;
  b->boxSide = 20;
  b->rooftopCount = 1;
  b->antennaHeight = 72;
  b->antennaWidth = 4;
  b->antennaSide = 2;
  return b;
}

}  // namespace

TEST(BuildingDrawNodeTest, WindowsFillTheFacesInRowsCountedFromTheBottom) {
  auto b = missionLikeBuilding(6);
  b->setupWindows();
  EXPECT_EQ(b->rows, 7);  // one row more than floors: the lowest sits below the street
  // Front: (100 - 10) / 15 = 6 columns, centred; side: (25 - 6) / 6 = 3 columns.
  ASSERT_EQ(b->windows.size(), 7u * 6u);
  ASSERT_EQ(b->sideWindows.size(), 7u * 3u);
  // Six columns take 6 x 10 + 5 x 5 = 85 of the width of 100. Half of the remaining 15 is 7.5, cut
  // to 7.
  EXPECT_EQ(b->windows.front().x, 7);
  EXPECT_EQ(b->windows.front().row, 6);  // the first row made is the top one
  // 216 - 12 - 25 = 179 for the top row. Each row below is 34 lower, so row 0 comes to 179 - 6 x
  // 34 = -25, below the street.
  EXPECT_EQ(b->windows.front().y, static_cast<int>(b->height - 12 - 25));
  EXPECT_EQ(b->windows.back().row, 0);
  for (const auto& w : b->windows) {
    EXPECT_EQ(w.color.r, w.color.g);  // threshold 1: every window dark (the dark mean has no spread)
    EXPECT_EQ(w.width, 10);
    EXPECT_EQ(w.height, 25);
  }
  b->setupTopObjects();
  // One rooftop item yields two objects, and their order counts: the width of 4 checked next is
  // the antenna's.
  ASSERT_EQ(b->topObjects.size(), 2u);  // an antenna, then a box
  EXPECT_EQ(b->topObjects[0].width, 4);
  for (const auto& t : b->topObjects) {
    EXPECT_EQ(t.y, static_cast<int>(b->height));
    // The side face counts too: an object must end within the front and the side of the building
    // together, 100 + 25 = 125.
    EXPECT_LE(t.x + t.width + t.sideWidth, static_cast<int>(b->width + b->sideWidth));
  }
  b->putBuilding();
  EXPECT_FALSE(b->empty());
}

TEST(BuildingDrawNodeTest, WindowColoursStayInRangeWithOpaqueAlpha) {
  // The colours are drawn at random, hence the many repeats. The means lie at or near the limits
  // and the spread is wide, so values outside 0 to 1 would turn up without clamping. Alpha is
  // passed as 0 and still has to come out as 1.
  for (int i = 0; i < 200; ++i) {
    const vexlo::Color4f c =
        BuildingDrawNode::drawWindowColor({0.95f, 1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.0f});
    EXPECT_GE(c.r, 0.0f);
    EXPECT_LE(c.g, 1.0f);
    EXPECT_GE(c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
  }
}

TEST_F(MainMenu, AFreshPlayerSeesNoGoldOrDeathDiskPlate) {
  auto fresh = makeMenu(0, 0);
  EXPECT_EQ(fresh->menuData()->goldPlate, nullptr);
  EXPECT_EQ(fresh->menuData()->deathDiskPlate, nullptr);

  auto veteran = makeMenu(12, 3);
  ASSERT_NE(veteran->menuData()->goldPlate, nullptr);
  ASSERT_NE(veteran->menuData()->deathDiskPlate, nullptr);
  // A little over a second, enough for the entrance to finish; the checks below are on resting
  // positions, such as 350 / 4 = 87.5 for the play button.
  run(*veteran, 70);
  EXPECT_FLOAT_EQ(veteran->menuData()->goldPlate->position().x, -4.0f);
  EXPECT_FLOAT_EQ(veteran->menuData()->playButton->position().y, 350.0f / 4);
  EXPECT_EQ(veteran->menuData()->playButton->opacity(), 255);
  EXPECT_EQ(veteran->menuData()->backRow.size(), 5u);
  EXPECT_EQ(veteran->menuData()->frontRow.size(), 5u);
}

TEST_F(MainMenu, TheMenuMusicStartsWithTheLogoUnlessARunLeftItsOwnPlaying) {
  vexlo::GameSoundManager* sound = GameEngine::instance()->getSoundManager();
  ASSERT_NE(sound, nullptr);
  for (const bool runExit : {false, true}) {
    SCOPED_TRACE(runExit ? "back from a run's end" : "fresh or back by leaving");
    // Makes a run's music the current one first, so that a change to the menu's music can be told
    // from music that was playing anyway.
    sound->fadeIn_BGM("bgm/lv1", 0.0f, 0.0f, true, 0.5f);
    auto menu = GameMainMenu::create();
    menu->boxPicture = "GUI/guiBox.png";
    menu->highlightPicture = "GUI/guiBoxHighlight.png";
    menu->runExitFlag = runExit;
    menu->init();
    ui.scene->addChild(menu->getNode()->shared_from_this());
    // The two stretches bracket the moment of the change: nothing has happened after 20 frames, a
    // third of a second, and it is decided after 40.
    run(*menu, 20);  // before the slash of the logo
    EXPECT_EQ(sound->getCurrentBGM(), "bgm/lv1");
    run(*menu, 20);
    EXPECT_EQ(sound->getCurrentBGM(), runExit ? "bgm/lv1" : "bgm/menu");
    // Takes this pass's menu off the stage before the next one is put there.
    menu->getNode()->removeFromParent();
  }
}

TEST_F(MainMenu, TheMissionBuildingHasSixToNineFloorsAndNamesTheTopOne) {
  auto menu = makeMenu(0, 0);
  std::set<int> seen;
  const BuildingDrawNode* previous = nullptr;
  // The number of floors is random, so one window proves little. If all four numbers are equally
  // likely, 24 draws showing fewer than three of them is a chance of less than one in a million.
  for (int i = 0; i < 24; ++i) {
    menu->menuData()->putMissionWindow();
    const BuildingDrawNode* building = menu->menuData()->missionBuilding.get();
    ASSERT_NE(building, nullptr);
    EXPECT_NE(building, previous);  // a new building every time
    // Kept for comparing addresses; the old building is not accessed through it.
    previous = building;
    const int floors = menu->menuData()->missionFloors;
    EXPECT_GE(floors, 6);
    EXPECT_LE(floors, 9);
    seen.insert(floors);
    engine::Label* label = litMission(*menu);
    ASSERT_NE(label, nullptr);
    // Floors count from the lobby as 0, so the top one is floors - 1: a building of six names the
    // 5th floor. With 6 to 9 floors the number is 5 to 8, for which "th" is right.
    EXPECT_EQ(label->text(), "Target in " + std::to_string(floors - 1) + "th floor");
    for (const auto& window : building->windows) EXPECT_GT(window.color.r, 0.5f);  // every row lit
    // closeWindow() tells whether there was a window to close. Closing here lets the next pass
    // open a fresh one.
    EXPECT_TRUE(menu->menuData()->closeWindow());
  }
  EXPECT_GE(seen.size(), 3u);
}

TEST_F(MainMenu, StartHandsOnTheFloorsAndTheBackKeyClosesTheWindowThenLeaves) {
  auto menu = makeMenu(0, 0);
  int started = 0, floors = 0;
  auto token = menu->startEvent.registerObserver([&](int n) {
    ++started;
    floors = n;
  });
  run(*menu, 70);
  // The position is read after the entrance has finished; read earlier, the tap would go to where
  // the button was on its way.
  const engine::Vec2 play =
      menu->menuData()->playButton->toWorldSpace(menu->menuData()->playButton->anchorInPoints());
  ui.tap(play.x, play.y);
  ASSERT_NE(menu->menuData()->openWindow, nullptr);
  // The window gets a second to settle before its START button is located.
  run(*menu, 60);
  const auto& start = *menu->menuData()->startButton;
  const engine::Vec2 at = start.toWorldSpace(start.anchorInPoints());
  ui.tap(at.x, at.y);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(floors, menu->menuData()->missionFloors);

  // One key with two meanings: with a window open it closes that window and the game stays, and
  // with none open it asks the game to quit.
  GameEngine::instance()->onBackKey();
  EXPECT_EQ(menu->menuData()->openWindow, nullptr);
  EXPECT_FALSE(engine::Director::instance().quitRequested());
  GameEngine::instance()->onBackKey();
  EXPECT_TRUE(engine::Director::instance().quitRequested());
}

TEST(MissionSeed, ATypedSeedIsDigitsOnlyUpToTheLargestSeed) {
  // The number -1 marks a text that must be refused, which works because a seed cannot be
  // negative. The two long numbers differ: 2147483648 is just one too large, while the twenty
  // nines do not fit in 64 bits either, so the parser must notice the overflow instead of wrapping
  // round to a valid seed. Spaces are not trimmed, and leading zeros are dropped.
  const std::tuple<const char*, long long, const char*> cases[] = {
      {"12345", 12345, ""},
      {"0", 0, ""},
      {"0007", 7, ""},
      {"2147483647", 2147483647, ""},
      {"2147483648", -1, "A seed is at most 2147483647"},
      {"99999999999999999999", -1, "A seed is at most 2147483647"},
      {"", -1, "Type a seed: digits only"},
      {"12a", -1, "A seed has digits only"},
      {"-5", -1, "A seed has digits only"},
      {" 5", -1, "A seed has digits only"},
  };
  for (const auto& [text, value, message] : cases) {
    std::string error;
    const std::optional<std::uint32_t> seed = GameMainMenuData::parseSeed(text, &error);
    if (value >= 0) {
      // Stops the test here, since the next line reads the seed, which an empty optional does not
      // have.
      ASSERT_TRUE(seed) << text << ": " << error;
      EXPECT_EQ(*seed, static_cast<std::uint32_t>(value)) << text;
    } else {
      EXPECT_FALSE(seed) << text;
      EXPECT_EQ(error, message) << text;
    }
  }
}

TEST(DailySeed, IsAPureFunctionOfTheUtcDate) {
  // Worked out by hand from FNV-1a: the shared board computes the same.
  EXPECT_EQ(dailySeedFor(2027, 1, 4), 342793396u);
  EXPECT_EQ(dailySeedFor(2026, 12, 31), 1409141599u);
  // The same date twice gives the same seed, so no call leaves anything behind that changes the
  // next.
  EXPECT_EQ(dailySeedFor(2027, 1, 4), dailySeedFor(2027, 1, 4));
  EXPECT_NE(dailySeedFor(2027, 1, 4), dailySeedFor(2027, 1, 5));
  EXPECT_LE(dailySeedFor(2030, 6, 15), vexlo::RunSeeds::kMaxSeed);
  // The day turns at midnight UTC, wherever the player is.
  const std::time_t jan4 = 1799020800;  // 2027-01-04 00:00:00 UTC
  // A day has 86400 seconds. One second before midnight is still the 3rd, and 86399 seconds after
  // it is the last second of the 4th.
  EXPECT_EQ(utcDateText(jan4), "2027-01-04");
  EXPECT_EQ(utcDateText(jan4 - 1), "2027-01-03");
  EXPECT_EQ(utcDateText(jan4 + 86399), "2027-01-04");
  EXPECT_EQ(dailySeedAt(jan4 + 86399), dailySeedFor(2027, 1, 4));
  EXPECT_EQ(utcDateText(0), "1970-01-01");
}

TEST_F(MainMenu, ATypedSeedRedrawsTheBuildingAndStartPlaysIt) {
  auto menu = makeMenu(0, 0);
  int floors = 0;
  auto token = menu->startEvent.registerObserver([&](int n) { floors = n; });
  GameMainMenuData& d = *menu->menuData();
  d.putMissionWindow();
  run(*menu, 60);
  ASSERT_NE(d.seedButtonNode, nullptr);
  const engine::Vec2 at = d.seedButtonNode->toWorldSpace(d.seedButtonNode->anchorInPoints());
  ui.tap(at.x, at.y);
  ASSERT_NE(d.seedField, nullptr);
  // The field must already have the keyboard, because the text below is sent to the dispatcher and
  // not to the field.
  ASSERT_TRUE(d.seedField->isAttached());

  // Anything but digits is taken out at once, with a word why.
  engine::EventDispatcher::shared().textEntered("12x3");
  EXPECT_EQ(d.seedField->text(), "123");
  ASSERT_NE(d.seedError, nullptr);
  EXPECT_EQ(static_cast<engine::Label&>(*d.seedError).text(), "A seed has digits only");
  // Typing goes on from the filtered text: 123 loses its last digit, and 12 followed by 3456789
  // makes 123456789, which Enter then confirms.
  engine::EventDispatcher::shared().keyPressed(engine::kKeyBackspace);
  EXPECT_EQ(d.seedField->text(), "12");
  engine::EventDispatcher::shared().textEntered("3456789");
  engine::EventDispatcher::shared().keyPressed(engine::kKeyEnter);
  run(*menu, 1);

  EXPECT_EQ(d.missionSeed, 123456789u);
  // The floors follow from the seed alone, so everyone who types this seed gets the same building.
  EXPECT_EQ(d.missionFloors, GameMainMenuData::floorsForSeed(123456789u));
  // peekNext() looks at the seed without using it up; START below must still find it, and
  // takeNext() at the end reads the same number.
  EXPECT_EQ(GameEngine::instance()->getRunSeeds().peekNext(), 123456789u);
  ASSERT_NE(d.seedButtonNode, nullptr);
  EXPECT_EQ(d.seedButtonNode->titleLabel()->text(), "Seed 123456789");
  // The building was drawn anew for the seed, so its lighting starts over and has to be waited for
  // again.
  engine::Label* label = litMission(*menu);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Target in " + std::to_string(d.missionFloors - 1) + "th floor");

  // Too large: said so, and the chosen seed stays.
  const engine::Vec2 again = d.seedButtonNode->toWorldSpace(d.seedButtonNode->anchorInPoints());
  ui.tap(again.x, again.y);
  ASSERT_NE(d.seedField, nullptr);
  // 3000000000 would fit in an unsigned 32-bit number, so it is the limit for seeds that refuses
  // it, not an overflow.
  engine::EventDispatcher::shared().textEntered("3000000000");
  engine::EventDispatcher::shared().keyPressed(engine::kKeyEnter);
  run(*menu, 1);
  EXPECT_EQ(d.missionSeed, 123456789u);
  ASSERT_NE(d.seedError, nullptr);
  EXPECT_EQ(static_cast<engine::Label&>(*d.seedError).text(), "A seed is at most 2147483647");

  run(*menu, 60);
  const engine::Vec2 start = d.startButton->toWorldSpace(d.startButton->anchorInPoints());
  ui.tap(start.x, start.y);
  // The refused number has changed nothing: START hands on the floors of the seed accepted before.
  EXPECT_EQ(floors, GameMainMenuData::floorsForSeed(123456789u));
  EXPECT_EQ(GameEngine::instance()->getRunSeeds().takeNext(), 123456789u);
}

TEST_F(MainMenu, TheDailyRunShowsTodaysSeed) {
  auto menu = makeMenu(0, 0);
  GameMainMenuData& d = *menu->menuData();
  d.putMissionWindow();
  run(*menu, 60);
  auto* daily = dynamic_cast<engine::Widget*>(d.openWindow->childByName("dailyRun"));
  ASSERT_NE(daily, nullptr);
  const engine::Vec2 at = daily->toWorldSpace(daily->anchorInPoints());
  ui.tap(at.x, at.y);
  // One reading of the clock serves the checks below, so the seed, the date and the floors are all
  // compared for the same moment.
  const std::time_t now = std::time(nullptr);
  EXPECT_EQ(d.missionSeed, dailySeedAt(now));
  EXPECT_EQ(d.missionDaily, utcDateText(now));
  EXPECT_EQ(d.missionFloors, GameMainMenuData::floorsForSeed(dailySeedAt(now)));
  ASSERT_NE(d.openWindow->childByName("dailyNote"), nullptr);
  // The day's date belongs to one opening of the window. If it outlived the closing, the next
  // ordinary mission would still be marked as the daily run.
  d.closeWindow();
  // A new opening draws a new building again.
  d.putMissionWindow();
  EXPECT_TRUE(d.missionDaily.empty());
}

TEST_F(MainMenu, TheCreditsWindowOpensOverTheMenuAndItsBackClosesIt) {
  auto menu = makeMenu(0, 0);
  run(*menu, 70);
  engine::Node& credits = *menu->menuData()->creditsButton;
  const engine::Vec2 c = credits.toWorldSpace(credits.anchorInPoints());
  ui.tap(c.x, c.y);
  ASSERT_NE(menu->menuData()->openWindow, nullptr);
  run(*menu, 20);
  // "Back" at the bottom middle; the tap must not reach the buttons below the panel.
  ui.tap(120.0f, 20.0f);
  EXPECT_EQ(menu->menuData()->openWindow, nullptr);
  // The tap empties openWindow at once, but the panel itself is kept in retiredWindow until the
  // menu's next update lets go of it.
  run(*menu, 2);  // the closed panel is released at the next update
  EXPECT_EQ(menu->menuData()->retiredWindow, nullptr);
}

// "Settings" beside "Credits" opens the settings window; its steps change
// the settings at once; the back key closes it like the other windows.
TEST_F(MainMenu, TheSettingsWindowChangesTheSettingsAndTheBackKeyClosesIt) {
  vexlo::GameSettings* settings = GameEngine::instance()->getSettings();
  ASSERT_NE(settings, nullptr);
  // The settings belong to the engine and outlast this test, so they are remembered here and put
  // back at the end.
  const PlayerSettings before = settings->get();
  auto menu = makeMenu(0, 0);
  run(*menu, 70);
  auto centre = [](const engine::Node& n) { return n.toWorldSpace(n.anchorInPoints()); };
  const engine::Vec2 s = centre(*menu->menuData()->settingsButton);
  const engine::Vec2 c = centre(*menu->menuData()->creditsButton);
  EXPECT_NEAR(s.y, c.y, 0.5f) << "beside Credits";
  EXPECT_LT(s.x, c.x);
  // The button is 75 wide and s is its centre, so this is its left edge.
  EXPECT_GT(s.x - 75.0f / 2, 71.0f) << "clear of the plates on the left";
  ui.tap(s.x, s.y);
  GameGuiSettings* window = menu->menuData()->settingsWindow.get();
  ASSERT_NE(window, nullptr);
  // The settings panel takes the same place as the menu's other windows, which is how the back key
  // finds it.
  EXPECT_EQ(menu->menuData()->openWindow, window->getPanel());
  run(*menu, 20);

  const std::string music = window->getValueText("music");
  const engine::Vec2 down = centre(*window->getButton("musicDown"));
  ui.tap(down.x, down.y);
  // A step is 10 and stops at 0: a volume of 80 becomes 70, and one of 5 becomes 0.
  EXPECT_EQ(settings->get().musicVolume, std::max(0, before.musicVolume - 10));
  EXPECT_NE(window->getValueText("music"), music) << "the window shows it";
  const engine::Vec2 mute = centre(*window->getButton("mute"));
  ui.tap(mute.x, mute.y);
  EXPECT_EQ(settings->get().muted, !before.muted);
  // M, anywhere: the window follows.
  GameEngine::instance()->onKeyPressed(vexlo::GameSettings::kMuteKey);
  EXPECT_EQ(settings->get().muted, before.muted);
  // The title shows the state, not the action. The tap and the key together have toggled twice, so
  // it is back to what it was at the start.
  EXPECT_EQ(window->getButton("mute")->titleText(), before.muted ? "On" : "Off");

  GameEngine::instance()->onBackKey();
  EXPECT_EQ(menu->menuData()->openWindow, nullptr);
  EXPECT_EQ(menu->menuData()->settingsWindow, nullptr);
  run(*menu, 2);
  settings->change(before);
}

// "Keys and gamepad" lists the bindings; with a shared board, "Board" edits
// its server and name, refusing an address it cannot use.
TEST_F(MainMenu, TheSettingsListTheKeysAndEditTheSharedBoard) {
  SharedBoardSettings::Values stored{"", ""};
  SharedBoardSettings& board = SharedBoardSettings::installed();
  // Both functions refer to the local variable "stored", so they must be taken out of the
  // installed settings before this test returns.
  board.load = [&] { return stored; };
  board.save = [&](const SharedBoardSettings::Values& v) {
    // The returned text is the error, and an empty one means success. A refused address returns
    // before the assignment, so the stored values stay as they were. An empty server is accepted.
    if (!v.server.empty() && v.server.rfind("http://", 0) != 0) return std::string("Not a board's address");
    stored = v;
    return std::string();
  };
  auto menu = makeMenu(0, 0);
  run(*menu, 70);
  auto centre = [](const engine::Node& n) { return n.toWorldSpace(n.anchorInPoints()); };
  const engine::Vec2 s = centre(*menu->menuData()->settingsButton);
  ui.tap(s.x, s.y);
  GameGuiSettings* window = menu->menuData()->settingsWindow.get();
  ASSERT_NE(window, nullptr);
  run(*menu, 20);

  const engine::Vec2 keys = centre(*window->getButton("keys"));
  ui.tap(keys.x, keys.y);
  EXPECT_TRUE(window->isShowingKeys());
  // Leaves the list of keys again, so that the "Board" button can be used.
  window->showKeys(false);

  ASSERT_NE(window->getButton("board"), nullptr);
  const engine::Vec2 at = centre(*window->getButton("board"));
  ui.tap(at.x, at.y);
  window->getServerField()->setText("ftp://nowhere");
  window->getNameField()->setText("Yuki");
  // The refusal covers the whole form: the name is good, yet it is not stored either while the
  // address is bad.
  EXPECT_FALSE(window->saveBoard());
  EXPECT_EQ(window->getBoardNote(), "Not a board's address");
  EXPECT_EQ(stored.name, "") << "nothing stored";
  window->getServerField()->setText("http://127.0.0.1:18730");
  const engine::Vec2 save = centre(*window->getButton("boardSave"));
  ui.tap(save.x, save.y);
  EXPECT_EQ(stored.server, "http://127.0.0.1:18730");
  EXPECT_EQ(stored.name, "Yuki");
  EXPECT_EQ(window->getBoardNote(), "Saved: from the next start on");
  // Drops the functions that refer to this test's variables; left in place, they would point at
  // memory that is gone for the next user.
  board = SharedBoardSettings{};
  GameEngine::instance()->onBackKey();
  run(*menu, 2);
}

// Gathers the labels with text from the whole tree, parents before their children. The pointers
// are borrowed and hold as long as the window does, so they must be used before it is closed.
void collectLabels(const engine::Node& node, std::vector<const engine::Label*>& out) {
  if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && !label->text().empty())
    out.push_back(label);
  for (const auto& child : node.children()) collectLabels(*child, out);
}

TEST_F(MainMenu, TheCreditsNameTheProjectAndEveryLineStaysClearOfTheEdges) {
  // With the pack's font, and with the system's bold sans that stands in
  // without it (a wider face).
  for (const std::string& font :
       {std::string(MORVALEN_BUILD_DIR "/assets/fonts/Lato-Black.ttf"), std::string()}) {
    SCOPED_TRACE(font.empty() ? "system font" : font);
    // Set before the menu is built, so that the credits are laid out with this font.
    engine::FontLibrary::shared().setPackFont(font);
    auto menu = makeMenu(0, 0);
    run(*menu, 70);
    menu->menuData()->putCreditsWindow();
    run(*menu, 20);
    ASSERT_NE(menu->menuData()->openWindow, nullptr);
    std::vector<const engine::Label*> labels;
    collectLabels(*menu->menuData()->openWindow, labels);
    std::string all;
    for (const engine::Label* label : labels) {
      all += label->text() + "\n";
      // Two opposite corners in world coordinates, so any scaling of the parents is included. The
      // smaller and the larger x are then held to a margin of 6 on each side of a screen 240 wide.
      const engine::Vec2 a = label->toWorldSpace({0, 0});
      const engine::Vec2 b = label->toWorldSpace({label->contentSize().width, label->contentSize().height});
      EXPECT_GE(std::min(a.x, b.x), 6.0f) << label->text();
      EXPECT_LE(std::max(a.x, b.x), 234.0f) << label->text();
    }
    EXPECT_NE(all.find("Programmer-in-Chief"), std::string::npos) << all;
    EXPECT_NE(all.find("Sprites and Animations"), std::string::npos) << all;
    EXPECT_NE(all.find("Morvalen"), std::string::npos) << all;
    EXPECT_NE(all.find(std::string("Morvalen ") + morvalen::settings::kVersion), std::string::npos)
        << "the build's version: " << all;
    std::string lower = all;
    // The cast matters: tolower() is undefined for negative values, which a plain char can hold
    // for letters outside ASCII.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("vexlo"), std::string::npos) << all;
    EXPECT_EQ(lower.find("www."), std::string::npos) << all;
    EXPECT_EQ(lower.find("http"), std::string::npos) << all;
    menu->menuData()->closeWindow();
    ui.scene->removeChild(menu->getNode());
  }
  engine::FontLibrary::shared().setPackFont("");
}

// Gives each test a scratch store and collects the log lines tagged "menu", since a refused start
// shows itself in the log.
class MenuContext : public ::testing::Test, protected ScratchStore {
 protected:
  void SetUp() override {
    // The flag starts as true, so that both clearing it and leaving it alone can be seen.
    openStore("morvalen-gui").runExitFlag = true;
    engine::setLogSink([this](engine::LogLevel, std::string_view tag, std::string_view message) {
      if (tag == "menu") lines.emplace_back(message);
    });
  }
  void TearDown() override {
    // The sink refers to this fixture, and a factory may refer to a test's variables, so both are
    // removed before those are gone.
    engine::setLogSink({});
    MainMenuSceneContext::setRunContextFactory({});
    closeStore();
  }
  PlayerPersistentData_Morvalen* data() {
    return dynamic_cast<PlayerPersistentData_Morvalen*>(GameEngine::instance()->getPlayerData());
  }
  std::vector<std::string> lines;
};

// A run that does nothing, so that starts can be counted without building a real game.
class NoRun : public vexlo::GameContext {
 public:
  void init() override {}
  void update(float) override {}
};

TEST_F(MenuContext, WithoutAGameSceneStartSaysSoAndStays) {
  MainMenuSceneContext context;
  // No factory is set here, so there is no run to change to. The stored floors and the flag must
  // be left untouched.
  context.startRun(7);
  EXPECT_EQ(data()->missionFloors, 0);
  EXPECT_TRUE(data()->runExitFlag);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("staying on the main menu"), std::string::npos) << lines[0];
}

TEST_F(MenuContext, StartStoresTheFloorsClearsTheExitFlagAndBuildsOneRun) {
  int runs = 0;
  MainMenuSceneContext::setRunContextFactory([&] {
    ++runs;
    return std::make_shared<NoRun>();
  });
  MainMenuSceneContext context;
  context.startRun(8);
  // The second call must not count in any way: one run is built, and the stored floors stay 8 and
  // do not become 6.
  context.startRun(6);  // a second tap before the scene changes
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(data()->missionFloors, 8);
  EXPECT_FALSE(data()->runExitFlag);
}

TEST_F(MenuContext, TheDailyRunIsScoredOnceADay) {
  // This fixture does not register the menu's pictures by itself.
  for (const char* name : {"GUI/guiBox.png", "GUI/guiBoxHighlight.png"}) ui_test::borderedFrame(name, 16, 16, 2);
  ui_test::UiHarness ui;
  auto menu = GameMainMenu::create();
  menu->boxPicture = "GUI/guiBox.png";
  menu->highlightPicture = "GUI/guiBoxHighlight.png";
  menu->init();
  ui.scene->addChild(menu->getNode()->shared_from_this());
  GameMainMenuData& d = *menu->menuData();
  vexlo::RunSeeds& seeds = GameEngine::instance()->getRunSeeds();
  const std::string today = utcDateText(std::time(nullptr));
  // The same day twice. The first START marks the day as played in the store, and the second finds
  // that mark.
  for (int attempt = 0; attempt < 2; ++attempt) {
    d.putMissionWindowFor(dailySeedAt(std::time(nullptr)), today);
    for (int i = 0; i < 60; ++i) {
      ui.frames(1);
      menu->update(1.0f / 60);
    }
    const engine::Vec2 start = d.startButton->toWorldSpace(d.startButton->anchorInPoints());
    ui.tap(start.x, start.y);
    // Both attempts play the day's seed; what differs is whether the run carries the date that
    // makes it count.
    EXPECT_EQ(seeds.takeNext(), dailySeedAt(std::time(nullptr)));
    // The first START of the day is the scored one; later ones are practice.
    EXPECT_EQ(seeds.currentDaily(), attempt == 0 ? today : std::string()) << attempt;
    EXPECT_EQ(data()->getDailyPlayed(), today);
  }
  // A damaged day reads as none.
  data()->putData("dailyPlayed", "2027-1-4x");
  // The stored text must have the form of a date, as in 2027-01-04, or the getter returns an empty
  // one.
  EXPECT_EQ(data()->getDailyPlayed(), "");
}

TEST_F(MenuContext, InitStampsTheSaveVersionAndReadsTheStoredCounts) {
  // Starts from 0, so that the 41 below can only come from the store. The counts are stored with
  // letters in front: "g41" reads as 41 and "dd2" as 2.
  data()->gold = 0;
  data()->putData("gold", "g41");
  data()->putData("deathDisks", "dd2");
  MainMenuSceneContext context;
  context.init();
  EXPECT_EQ(data()->getData("version"), "version1");
  EXPECT_EQ(data()->gold, 41);
  EXPECT_EQ(data()->deathDisks, 2);
  // init() also enters the first state; the next line reads its label, so it must exist.
  ASSERT_NE(context.getStateMachine().getCurrentState(), nullptr);
  EXPECT_EQ(context.getStateMachine().getCurrentState()->label, "stateLoading");
}
