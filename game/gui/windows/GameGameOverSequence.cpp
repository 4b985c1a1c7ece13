/*
 * Plays the end of a run as numbered phases that update steps through: the world goes on, fades,
 * then the player fades, the results are built hidden, the kills count up, and at last the
 * remaining lines and buttons appear. A single timer is reused by phases 0 to 3, and each one sets
 * it for the next. The owner fills in the layers, the player and the run's figures beforehand. The
 * sequence ends through onMainMenu, from the button or the back key.
 */
#include "game/gui/windows/GameGameOverSequence.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "game/core/GameEngine.h"
#include "game/core/services/GameSocialManager.h"
#include "game/core/services/GameSoundManager.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"
#include "game/gui/hud/TopHud.h"
#include "game/gui/windows/GameLeaderboardWindow.h"
#include "game/objects/GameObjectData.h"
#include "game/objects/GameSprite.h"
#include "morvalen/GuiSettings.h"

namespace vexlo::plugin_Morvalen {

std::shared_ptr<GameGameOverSequence> GameGameOverSequence::create() {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("GameGameOverSequence");
  std::shared_ptr<GameGameOverSequence> object(new GameGameOverSequence(new GameObjectData(node)));
  adopt(object);
  return object;
}

GameGameOverSequence::~GameGameOverSequence() = default;

// `won` must be set before this call, as it picks the first phase. A lost run takes 2 + 1 + 1.5 +
// 1 = 5.5 s until the count-up starts, a won one 3.5 s.
void GameGameOverSequence::init() {
  // A won run has no moment to watch the world go on: it fades at once.
  phase = won ? 1 : 0;
  timer = won ? 1.0f : 2.0f;
  mainMenuRequested = false;
}

// Works on the sprites directly in each layer and passes over other objects, missing layers and
// the player, who fades later by herself. With `hide` set the opacity is ignored. A sprite's own
// opacity is overwritten, not scaled.
void GameGameOverSequence::fadeWorld(int opacity, bool hide) {
  for (const auto& layer : {floorLayer, floorOverlayLayer, objectsLayer, overlayLayer}) {
    if (!layer) continue;
    const int count = layer->childCount();
    for (int i = 0; i < count; ++i) {
      std::shared_ptr<GameObject> child = layer->getChild(i);
      auto sprite = std::dynamic_pointer_cast<GameSprite>(child);
      if (!sprite || child == player) continue;
      if (hide)
        sprite->setVisible(false);
      else
        sprite->setOpacity(opacity);
    }
  }
}

void GameGameOverSequence::showCount(int count) {
  char buffer[48];
  // Two spaces after the number.
  std::snprintf(buffer, sizeof buffer, "%d  zombies slashed", count);
  if (countText) countText->setText(buffer);
}

void GameGameOverSequence::update(float dt) {
  GameObject::update(dt);
  // The back key only sets this flag, so onMainMenu fires from here and not from inside the key's
  // notification. The flag stays set, so it fires again on each further update until the sequence
  // is gone.
  if (mainMenuRequested) {
    onMainMenu();
    return;
  }
  switch (phase) {
    case 0:  // the world keeps running
      timer -= dt;
      if (timer <= 0.0f) {
        phase = 1;
        timer = 1.0f;
      }
      break;
    case 1:  // the world fades away around her
      timer -= dt;
      // The timer falls from 1 to 0, so it is also the share of opacity left: 0.5 s before the end
      // gives 127. The last step hides the sprites altogether.
      if (timer > 0.0f) {
        fadeWorld(static_cast<int>(timer * 255.0f), false);
      } else {
        fadeWorld(0, true);
        phase = 2;
        timer = 1.5f;
      }
      break;
    case 2:  // she fades out over 1 s and stays gone 0.5 s
      timer -= dt;
      // Meanwhile the fonts of the results are made ready, one a frame.
      if (resultsFontsPrepared < gui::preparationSteps(gui::TextStyles::Results))
        gui::prepareTextStyles(gui::TextStyles::Results, resultsFontsPrepared++);
      if (timer > 0.0f) {
        // The timer starts at 1.5: at 1.0 the opacity is 127, at 0.5 it is 0. The max keeps it
        // from going negative during the final half second.
        if (auto sprite = std::dynamic_pointer_cast<GameSprite>(player))
          sprite->setOpacity(static_cast<int>(std::max(0.0f, (timer - 0.5f) * 255.0f)));
      } else {
        if (player) player->setVisible(false);
        phase = 3;
        timer = 1.0f;
        // buildResults runs in the next update, so listeners are done before the results are put
        // together.
        onPlayerFaded();
      }
      break;
    case 3:
      // The exact comparison holds because the timer was set to this very value and nothing has
      // been subtracted yet. It is true again only after an update with a dt of 0, and
      // buildResults then replaces its earlier panel.
      if (timer == 1.0f) buildResults();
      timer -= dt;
      if (timer <= 0.0f) {
        shownCount = 0;
        showCount(0);
        if (countText) countText->setVisible(true);
        if (floorsText) floorsText->setVisible(true);
        phase = 4;
      }
      break;
    case 4:  // the count-up runs per update, not per second
      if (shownCount < killCount) {
        // Moves a sixtieth of what is left, at least 1: with 300 kills the first step is 5 and the
        // next 4, and below 120 left it goes one by one. A step cannot overshoot. With no kills
        // this is skipped and the rest appears in the same update.
        shownCount += std::max(1, (killCount - shownCount) / 60);
        showCount(shownCount);
      }
      if (shownCount >= killCount) {
        showCount(killCount);
        if (recordText) recordText->setVisible(true);
        for (const auto& text : statTexts) text->setVisible(true);
        if (seedText) seedText->setVisible(true);
        if (mainMenuButton) mainMenuButton->setVisible(true);
        if (leaderboardButton) leaderboardButton->setVisible(true);
        // Phase 5 has no case of its own: the sequence now just waits for a button or the back
        // key.
        phase = 5;
      }
      break;
    default:
      break;
  }
}

// Creates the texts below the title and the buttons invisible; phases 3 and 4 of update reveal
// them. floorsText and seedText may be null afterwards, which is why update tests them.
void GameGameOverSequence::buildResults() {
  // A won run has had the menu music since the target computer.
  GameSoundManager* sound = GameEngine::instance()->getSoundManager();
  // A lost run starts the menu music in any case; a won one only if it is not playing already, so
  // it does not begin again.
  if (sound && !(won && sound->getCurrentBGM() == "bgm/menu"))
    sound->fadeIn_BGM("bgm/menu", 0.0f, 0.0f, true, 0.5f);

  // Tall enough for the full results: the title sits 10 px below its top.
  const engine::Size stage = gui::stageSize();
  if (panel) panel->removeFromParent();
  panel = engine::Layout::create(engine::Layout::Type::Vertical);
  panel->setAnchorPoint({0.5f, 0.5f});
  panel->setPosition(gui::stageCentre());
  panel->setContentSize({stage.width, stage.height * 0.8f});
  panel->setTouchEnabled(false);

  titleText = TextVexlo::create(won ? "MISSION COMPLETE" : "GAME OVER", "sans-serif bold", 40, 2, {},
                                engine::TextHAlign::Center);
  titleText->setAnchorPoint({0.5f, 0.5f});
  // Fonts differ in width from machine to machine: the title never runs off the screen.
  const float titleWidth = titleText->contentSize().width;
  // In a view 240 wide the limit is 228, so a title 285 wide is scaled to 0.8. Narrower titles are
  // left alone.
  if (titleWidth > stage.width * 0.95f) titleText->setScale(stage.width * 0.95f / titleWidth);
  gui::placeInColumn(*titleText, 10);
  panel->addChild(titleText);

  char buffer[64];
  floorsText.reset();
  if (won) {
    std::snprintf(buffer, sizeof buffer, "%d  floors climbed", floorReached);
    floorsText = gui::centredText(buffer, 14);
    gui::placeInColumn(*floorsText, 20);
    floorsText->setVisible(false);
    panel->addChild(floorsText);
  }

  countText = gui::centredText("", 14);
  gui::placeInColumn(*countText, won ? 2 : 25);
  countText->setVisible(false);
  panel->addChild(countText);

  // Equalling the record is not a new one: 50 kills against 50 show "previous record: 50".
  if (previousRecord < killCount) {
    recordText = gui::centredText("NEW RECORD!", 10);
    recordText->setTextColor({255, 138, 21});
  } else {
    std::snprintf(buffer, sizeof buffer, "previous record: %d", previousRecord);
    recordText = gui::centredText(buffer, 10);
    recordText->setTextColor({127, 127, 127});
  }
  gui::placeInColumn(*recordText, 0);
  recordText->setVisible(false);
  panel->addChild(recordText);

  statTexts.clear();
  std::vector<std::string> stats;
  if (!won) stats.push_back("floor reached: " + TopHud::floorName(floorReached));
  stats.push_back("gold earned: " + std::to_string(goldEarned));
  stats.push_back("time: " + gui::clockText(seconds));
  if (won) stats.push_back("death disks: " + std::to_string(deathDisks));
  for (const std::string& line : stats) {
    auto text = gui::centredText(line, 10);
    text->setTextColor({220, 220, 220});
    // statTexts is still empty for the first line only, because push_back comes after this. That
    // line gets the wider gap of 10, the others 2.
    gui::placeInColumn(*text, statTexts.empty() ? 10.0f : 2.0f);
    text->setVisible(false);
    panel->addChild(text);
    statTexts.push_back(text);
  }

  // The buttons belong to the sequence, so a shared pointer in their callbacks would keep it alive
  // for good. The weak one lets it go, and lock gives null if it already has.
  std::weak_ptr<GameObject> weak = self;
  auto button = [&](const std::string& label, float top) {
    auto made = ButtonVexlo::create(boxPicture, highlightPicture, label, 12, 2);
    made->setNineSliceEnabled(true);
    made->setAnchorPoint({0.5f, 0.5f});
    made->setContentSize({120.0f, 40.0f});
    gui::placeInColumn(*made, top);
    made->setVisible(false);
    panel->addChild(made);
    return made;
  };
  leaderboardButton = button("LEADERBOARD", 14);
  leaderboardButton->setClickCallback([weak](engine::Widget&) {
    if (auto sequence = std::static_pointer_cast<GameGameOverSequence>(weak.lock()))
      sequence->showLeaderboard();
  });
  mainMenuButton = button("MAIN MENU", 5);
  mainMenuButton->setClickCallback([weak](engine::Widget&) {
    auto sequence = std::static_pointer_cast<GameGameOverSequence>(weak.lock());
    if (!sequence) return;
    gui::playClick();
    sequence->onMainMenu();
  });
  // Small, for a player who wants to share the run.
  seedText.reset();
  if (!seed.empty()) {
    seedText = gui::centredText("seed " + seed, 8, 1);
    seedText->setTextColor({150, 150, 150});
    gui::placeInColumn(*seedText, 6);
    seedText->setVisible(false);
    panel->addChild(seedText);
  }
  // Must follow the last addChild, or the texts added later would not be placed.
  panel->doLayout();
  getNode()->addChild(panel, 0);

  // The back key acts as "MAIN MENU", without the click; while the
  // leaderboard window is open it closes that window only.
  backKeyToken = GameEngine::instance()->onBackKey.registerObserver([this] {
    if (!GameLeaderboardWindow::isOpen()) mainMenuRequested = true;
  });
}

void GameGameOverSequence::showLeaderboard() {
  GameSocialManager* social = GameEngine::instance()->getSocialManager();
  if (!social) return;
  social->connectToGMS();
  if (!social->isConnectedToGMS()) return;
  // Sends the better of this run and the old record: 30 kills against a record of 50 send 50. If
  // the connection is not up right after connectToGMS, nothing is sent or shown, and another tap
  // tries again.
  social->addScoreGMSLeaderBoard(morvalen::settings::kLeaderboardId, std::max(killCount, previousRecord));
  social->showGMSLeaderBoard(morvalen::settings::kLeaderboardId);
}

}  // namespace vexlo::plugin_Morvalen
