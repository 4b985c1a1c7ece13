// The end of a run: the six phases and their timers, the results screen with
// its count-up and record line, the back key, "LEADERBOARD" through the
// social service to the desktop board, and the leaderboard window itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/java/DesktopActivity.h"
#include "engine/platform/java/DesktopJavaBridge.h"
#include "engine/platform/java/DesktopLeaderboard.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/services/AppActivity.h"
#include "game/core/services/GameSoundManager.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/windows/GameGameOverSequence.h"
#include "game/gui/windows/GameLeaderboardWindow.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"
#include "morvalen/GuiSettings.h"
#include "tests/engine/ui/UiHarness.h"

using namespace vexlo::plugin_Morvalen;
using vexlo::GameEngine;

namespace {

// One update at 60 per second, about 0.0167 s. The tightest time tolerance below, 0.02 s, leaves
// room for little more than one such step.
constexpr float kDt = 1.0f / 60;

// Builds the world a sequence fades: four layers with one sprite each, and the player's sprite as
// a further child of the objects layer. Two counters record how often the sequence fires its
// events.
class GameOver : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = vexlo::GameScene::create();
    GameEngine::instance()->changeScene(scene);
    for (auto* layer : {&floorLayer, &floorOverlayLayer, &objectsLayer, &overlayLayer}) {
      *layer = vexlo::GameObject::create();
      auto sprite = vexlo::GameSprite::create();
      (*layer)->addChild(sprite);
      sprites.push_back(sprite);
    }
    // The player shares a layer with a world sprite but is left out of sprites, so a test can
    // check that the world's fade passes her by.
    player = vexlo::GameSprite::create();
    objectsLayer->addChild(player);
  }
  void TearDown() override {
    // The open window is reachable through a static function and can outlive the test that opened
    // it. Closing it keeps it out of the next test.
    if (auto window = GameLeaderboardWindow::current()) window->close();
  }
  // Fills in the run's numbers, the player and the layers before init(), then registers the
  // counters. A test may call this repeatedly; all its sequences share the same sprites and add to
  // the same counters.
  std::shared_ptr<GameGameOverSequence> make(int kills, int previous) {
    auto sequence = GameGameOverSequence::create();
    sequence->killCount = kills;
    sequence->previousRecord = previous;
    sequence->player = player;
    sequence->floorLayer = floorLayer;
    sequence->floorOverlayLayer = floorOverlayLayer;
    sequence->objectsLayer = objectsLayer;
    sequence->overlayLayer = overlayLayer;
    sequence->init();
    tokens.push_back(sequence->onPlayerFaded.registerObserver([this] { ++faded; }));
    tokens.push_back(sequence->onMainMenu.registerObserver([this] { ++mainMenu; }));
    return sequence;
  }
  // Updates until the phase is reached; the game time it took.
  float runUntil(GameGameOverSequence& sequence, int phase) {
    float time = 0.0f;
    // The limit turns a sequence that never reaches the phase into a failed expectation instead of
    // an endless loop. If the phase is already reached, no update runs and the result is 0.
    for (int i = 0; i < 10000 && sequence.getPhase() < phase; ++i) {
      sequence.update(kDt);
      time += kDt;
    }
    return time;
  }
  // Reads the inner sprite when there is one and the node otherwise, so a sprite without a picture
  // can be checked too.
  static int opacity(const std::shared_ptr<vexlo::GameSprite>& sprite) {
    return sprite->getSprite() ? sprite->getSprite()->opacity() : sprite->getNode()->opacity();
  }

  std::shared_ptr<vexlo::GameScene> scene;
  std::shared_ptr<vexlo::GameObject> floorLayer, floorOverlayLayer, objectsLayer, overlayLayer;
  std::vector<std::shared_ptr<vexlo::GameSprite>> sprites;
  std::shared_ptr<vexlo::GameSprite> player;
  std::vector<std::shared_ptr<void>> tokens;
  int faded = 0;
  int mainMenu = 0;
};

TEST_F(GameOver, TheWorldFadesThenSheFadesThenTheResultsCountUp) {
  auto sequence = make(3, 10);
  EXPECT_EQ(sequence->getPhase(), 0);
  EXPECT_NEAR(runUntil(*sequence, 1), 2.0f, 0.02f);
  // Half-way through the world's fade: every sprite but hers at about half.
  runUntil(*sequence, 1);
  // 30 updates are 0.5 s of a fade that takes 1 s, so the opacity is near 255 / 2 = 127.
  for (int i = 0; i < 30; ++i) sequence->update(kDt);
  for (const auto& sprite : sprites) EXPECT_NEAR(opacity(sprite), 127, 6);
  EXPECT_EQ(opacity(player), 255);
  EXPECT_NEAR(runUntil(*sequence, 2), 0.5f, 0.02f);
  // After the fade the sprites are switched off, not merely transparent.
  for (const auto& sprite : sprites) EXPECT_FALSE(sprite->isVisible());
  EXPECT_TRUE(player->isVisible());
  // She fades during 1 s, then stays invisible for 0.5 s.
  for (int i = 0; i < 30; ++i) sequence->update(kDt);
  EXPECT_NEAR(opacity(player), 127, 6);
  // Together with the 30 before, this makes 70 updates or about 1.17 s: past the 1 s fade but
  // before the end of the phase at 1.5 s. She is fully transparent and onPlayerFaded has not fired
  // yet.
  for (int i = 0; i < 40; ++i) sequence->update(kDt);
  EXPECT_EQ(opacity(player), 0);
  EXPECT_EQ(faded, 0);
  // 1.5 s less the 70 updates leaves about 0.33 s, or 20 updates. The event comes with the change
  // to phase 3.
  EXPECT_NEAR(runUntil(*sequence, 3), 1.5f - 70 * kDt, 0.03f);
  EXPECT_EQ(faded, 1);
  EXPECT_FALSE(player->isVisible());

  // The results are built on the first update of phase 3, the count hidden.
  sequence->update(kDt);
  ASSERT_NE(sequence->getTitleText(), nullptr);
  EXPECT_EQ(sequence->getTitleText()->text(), "GAME OVER");
  // The menu music starts with the results.
  vexlo::GameSoundManager* sound = GameEngine::instance()->getSoundManager();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->getCurrentBGM(), "bgm/menu");
  EXPECT_FALSE(sequence->getCountText()->isVisible());
  EXPECT_FALSE(sequence->getMainMenuButton()->isVisible());
  // The title stands alone for about a second before the count appears at 0.
  EXPECT_NEAR(runUntil(*sequence, 4), 1.0f, 0.05f);
  EXPECT_TRUE(sequence->getCountText()->isVisible());
  EXPECT_EQ(sequence->getCountText()->text(), "0  zombies slashed");
  EXPECT_FALSE(sequence->getRecordText()->isVisible());
  // One per update while fewer than 60 remain.
  sequence->update(kDt);
  EXPECT_EQ(sequence->getCountText()->text(), "1  zombies slashed");
  runUntil(*sequence, 5);
  // Three kills are far below 60, so the count goes 1, 2, 3, and the record line and both buttons
  // appear once it is complete.
  EXPECT_EQ(sequence->getCountText()->text(), "3  zombies slashed");
  EXPECT_TRUE(sequence->getRecordText()->isVisible());
  EXPECT_TRUE(sequence->getMainMenuButton()->isVisible());
  EXPECT_TRUE(sequence->getLeaderboardButton()->isVisible());
  EXPECT_EQ(faded, 1);
  EXPECT_EQ(mainMenu, 0);
}

TEST_F(GameOver, TheRecordLineTellsANewRecordFromTheOldOne) {
  struct Case {
    int kills, previous;
    const char* text;
    engine::Color3B colour;
  };
  // The second row is the boundary: 5 kills against a record of 5 is no new record, since the run
  // must beat the old value. The other rows cover an empty history, a lower result and a higher
  // one.
  const Case cases[] = {
      {0, 0, "previous record: 0", {127, 127, 127}},
      {5, 5, "previous record: 5", {127, 127, 127}},
      {4, 9, "previous record: 9", {127, 127, 127}},
      {6, 5, "NEW RECORD!", {255, 138, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto sequence = make(c.kills, c.previous);
    runUntil(*sequence, 4);
    // No kills: the count shows 0 at once and the results are complete.
    if (c.kills == 0) {
      // With nothing to count, a single update in phase 4 leads straight to phase 5.
      sequence->update(kDt);
      EXPECT_EQ(sequence->getPhase(), 5);
    }
    runUntil(*sequence, 5);
    EXPECT_EQ(sequence->getRecordText()->text(), c.text);
    EXPECT_EQ(sequence->getRecordText()->textColor(), c.colour);
  }
}

TEST_F(GameOver, ALargeCountGrowsByASixtiethOfWhatRemainsAndEndsWithStepsOfOne) {
  auto sequence = make(1000, 0);
  runUntil(*sequence, 4);
  std::vector<int> shown;
  // The update that leaves phase 4 is recorded as well, so the last entry is the full count.
  for (int i = 0; i < 10000 && sequence->getPhase() == 4; ++i) {
    sequence->update(kDt);
    shown.push_back(sequence->getShownCount());
  }
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front(), 16);  // 1000 / 60
  EXPECT_EQ(shown.back(), 1000);
  int previous = 0;
  for (int count : shown) {
    const int step = count - previous;
    // Recomputes every step from what was left before it, in whole numbers. At the start 1000 / 60
    // = 16, then 984 / 60 = 16 again; once fewer than 120 remain the quotient is 1 or 0 and the
    // step stays at 1.
    EXPECT_EQ(step, std::max(1, (1000 - previous) / 60)) << "at " << previous;
    previous = count;
  }
  EXPECT_EQ(sequence->getCountText()->text(), "1000  zombies slashed");
}

TEST_F(GameOver, TheBackKeyActsAsMainMenuFromTheResultsOnAndFiresInEveryUpdate) {
  auto sequence = make(2, 0);
  runUntil(*sequence, 3);
  // This press is lost, not queued: the following update builds the results but fires no main menu
  // event.
  GameEngine::instance()->onBackKey();  // before the results: nobody listens yet
  sequence->update(kDt);
  EXPECT_EQ(mainMenu, 0);
  GameEngine::instance()->onBackKey();
  sequence->update(kDt);
  sequence->update(kDt);
  // One press, two updates, two events: the request stays set after it has been seen, so whoever
  // handles onMainMenu must cope with repeated calls.
  EXPECT_EQ(mainMenu, 2);
  // The count stops where it was: the request ends the sequence.
  EXPECT_EQ(sequence->getPhase(), 3);
}

TEST_F(GameOver, MainMenuAndLeaderboardAreButtonsThatATapReaches) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "morvalen-gameover-board";
  // Starts from an empty folder, because a board file left by an interrupted test would add runs
  // to the list.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto bridge = std::make_unique<engine::DesktopJavaBridge>();
  auto activity =
      engine::DesktopActivity::define(*bridge, vexlo::AppActivityClassName, dir / "board.txt",
                                      [](const std::string&, const std::string&) { return false; });
  // Connects the activity's request to show the board with the game's own window. Without it the
  // tap on the button would have no window to find below.
  activity->setShowBoard(&GameLeaderboardWindow::presentDesktopBoard);
  // The lower result is stored first, yet the window must list it second. This run has a seed and
  // the next one an empty seed, which the window leaves out of its line.
  activity->leaderboard().recordRun(morvalen::settings::kLeaderboardId, {"2026-12-20 21:15", 7, 2, "4711"});
  activity->leaderboard().recordRun(morvalen::settings::kLeaderboardId, {"2026-12-21 08:02", 12, 3, ""});
  // The bridge is moved away here, so everything that needs it by reference has to be set up
  // before this line.
  engine::JavaBridge::install(std::move(bridge));

  // Runs the engine's frames for the taps; made after the game scene is current.
  ui_test::UiHarness ui;
  for (const char* name : {"GUI/guiBox.png", "GUI/guiBoxHighlight.png"})
    ui_test::borderedFrame(name, 24, 24, 3);
  auto sequence = make(5, 12);
  // The buttons can be tapped only once the sequence's node hangs in the harness's scene.
  ui.scene->addChild(sequence->getNode()->shared_from_this());
  runUntil(*sequence, 5);
  ui.frames(1);

  // The larger of the run's kills and the old record goes to the board.
  const engine::Vec2 board =
      sequence->getLeaderboardButton()->toWorldSpace(sequence->getLeaderboardButton()->anchorInPoints());
  ui.tap(board.x, board.y);
  // The run has 5 kills and the old record is 12, so 12 is handed over, which equals the best
  // already on the board. The tap adds no run: the window still lists two.
  EXPECT_EQ(activity->leaderboard().best(morvalen::settings::kLeaderboardId), 12);
  std::shared_ptr<GameLeaderboardWindow> window = GameLeaderboardWindow::current();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->runs.size(), 2u);
  EXPECT_EQ(window->best, 12);
  // Flattens the window's text: each run gives a line with rank, kills and floor, followed by one
  // with its time and, if present, its seed.
  std::vector<std::string> lines;
  for (const auto& line : window->getLines()) lines.push_back(line->text());
  EXPECT_EQ(lines, (std::vector<std::string>{"1.  12 kills  3rd floor", "2026-12-21 08:02",
                                             "2.  7 kills  2nd floor", "2026-12-20 21:15  seed 4711"}));

  // The back key closes the window only, on its next update.
  GameEngine::instance()->onBackKey();
  // The sequence is updated first, while the window is still open, to show that it does not take
  // the key for itself.
  sequence->update(kDt);
  window->update(kDt);
  EXPECT_EQ(mainMenu, 0);
  EXPECT_FALSE(GameLeaderboardWindow::isOpen());

  const engine::Vec2 menu =
      sequence->getMainMenuButton()->toWorldSpace(sequence->getMainMenuButton()->anchorInPoints());
  // With the window gone the same scene passes the tap on to the menu button, and the counter
  // moves for the first time.
  ui.tap(menu.x, menu.y);
  EXPECT_EQ(mainMenu, 1);
  // The installed bridge is global, so it is taken out before its board file is deleted and before
  // another test runs.
  engine::JavaBridge::install(nullptr);
  std::filesystem::remove_all(dir);
}

TEST(LeaderboardWindow, AnEmptyBoardSaysSoAndOpeningAgainReplacesTheWindow) {
  auto scene = vexlo::GameScene::create();
  GameEngine::instance()->changeScene(scene);
  // No runs and no best value: the window still opens and shows a single line of text in place of
  // the list.
  auto first = GameLeaderboardWindow::open({}, std::nullopt);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->getLines().size(), 1u);
  EXPECT_EQ(first->getLines()[0]->text(), "No runs yet.");
  // Covers the special wordings in one run: 1 kill is singular, floor 0 reads "Lobby", and a run
  // without a seed is accepted.
  auto second = GameLeaderboardWindow::open({{"2026-12-24 04:00", 1, 0, std::nullopt}}, 1);
  EXPECT_EQ(GameLeaderboardWindow::current(), second);
  EXPECT_EQ(second->getLines()[0]->text(), "1.  1 kill  Lobby");
  // This test has no fixture to tidy up after it, so it closes the window itself.
  second->close();
  EXPECT_FALSE(GameLeaderboardWindow::isOpen());
}

}  // namespace
